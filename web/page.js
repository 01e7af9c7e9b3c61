// Runs before the game in the page (after saves.js): the saves read in, the loading and error
// text, pausing when the page is away, the turn-your-phone card, and the hooks the browser
// test (or a curious player's console) reads as window.hayrush.

// The store's files live in /saves (saves.js), read in before main starts. index.html?autoplay
// plays by itself, on the player's progress, as `hayrush --autoplay` does; &level=N starts on
// level N, as --scene N does.
Module.arguments = ['--data-dir', '/saves'];
(() => {
  const query = new URLSearchParams(location.search);
  if (query.has('autoplay')) Module.arguments.push('--autoplay');
  if (query.has('level')) Module.arguments.push('--scene', query.get('level'));
  // index.html?fast plays the longest frame's steps on every frame, not waiting on the clock:
  // the browser test's minutes of play in less time.
  Module.hrFast = query.has('fast');
})();
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  ENV.HR_CONTENT_DIR = '/content';
  ENV.HR_BUILT_DIR = '/built';
  addRunDependency('saves');
  Module.hrSaves.load().catch((err) => {
    console.warn('saves: cannot read the saved progress (' + err + '); playing without saving');
  }).then(() => removeRunDependency('saves'));
});

(() => {
  const status = document.getElementById('status');
  const problems = [];
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => {
    console.warn(text);
    if (text.startsWith('hayrush:')) {
      problems.push(text);
      if (status) { status.textContent = problems.join('\n'); status.style.display = ''; }
    }
  };
  Module.setStatus = (text) => { if (status && !problems.length) status.textContent = text || 'Loading…'; };

  // Writes to the store land in memory at once and reach IndexedDB (only what changed) when
  // the store puts its files on the disk (a durable write, its checkpoints, a scene change:
  // saves.js) and whenever the page is hidden or left, whichever way. A commit only appended
  // to the log waits for the store's next checkpoint, as it would wait for the disk: sent on
  // a timer, the log would go to IndexedDB page by page only to be emptied seconds later.
  const flush = () => Module.hrSaves.flush();

  // The game pauses as the window does when it loses focus: the page hidden, left (and maybe
  // kept for going back), the window out of focus, or a phone turned on its side.
  const turnCard = document.getElementById('turn');
  const phone = matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  let left = false, blurred = false, away = false, playing = false;
  const turned = () => phone && window.innerWidth > window.innerHeight;
  // The screen's notch and corners, as CSS env() gives them to an element that is never shown.
  const insetProbe = document.getElementById('insets');
  const update = () => {
    if (turnCard) turnCard.style.display = turned() ? '' : 'none';
    if (insetProbe) {
      const s = getComputedStyle(insetProbe);
      Module.hrInsets = [s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft].map((v) => parseFloat(v) || 0);
    }
    const now = document.hidden || left || blurred || turned();
    if (now !== away && playing) {
      away = now;
      Module.ccall('hr_page_away', null, ['number'], [now ? 1 : 0]);
    }
  };

  // Once the game shows, the service worker (sw.js) keeps this build's files for playing
  // offline; browsers have one only on https or localhost.
  let offline;
  const offlineReady = new Promise((resolve) => { offline = resolve; });
  const keepOffline = () => {
    if (!('serviceWorker' in navigator)) { offline(false); return; }
    navigator.serviceWorker.register('sw.js')
      .then(() => navigator.serviceWorker.ready).then(() => offline(true))
      .catch((e) => { console.warn('offline: no service worker (' + e + ')'); offline(false); });
  };

  let firstFrame, running = false;
  const shown = new Promise((resolve) => { firstFrame = resolve; });
  Module.onRuntimeInitialized = () => {
    running = true;
    const leave = () => { flush(); update(); };
    document.addEventListener('visibilitychange', () => { if (document.hidden) flush(); update(); });
    document.addEventListener('freeze', flush);
    window.addEventListener('beforeunload', flush);
    window.addEventListener('pagehide', () => { left = true; leave(); });
    window.addEventListener('pageshow', () => { left = false; update(); });
    window.addEventListener('blur', () => { blurred = true; update(); });
    window.addEventListener('focus', () => { blurred = false; update(); });
    window.addEventListener('resize', update);
    update();
    const waitFrame = () => {
      if (ask('hr_page_state').frame > 0) {
        if (status && !problems.length) status.style.display = 'none';
        playing = true;  // the game listens from its first frame on
        update();
        keepOffline();
        firstFrame();
      } else requestAnimationFrame(waitFrame);
    };
    waitFrame();
  };

  // Until the game runs there is nothing to ask: null.
  const ask = (fn, ...args) => running ? JSON.parse(Module.ccall(fn, 'string', args.map(() => 'string'), args)) : null;
  window.hayrush = {
    shown,                      // resolves at the first frame drawn
    offlineReady,               // resolves true once the page's files are kept for offline
    state: () => ask('hr_page_state'),
    widget: (name) => ask('hr_page_widget', name),
    flush,                      // resolves once the saves are in IndexedDB
    saves: () => {              // what the saves cost IndexedDB so far
      const s = Module.hrSaves;
      return {flushes: s.flushes, durableFlushes: s.durableFlushes, bytesWritten: s.bytesWritten,
              chunksWritten: s.chunksWritten, waiting: s.waiting, longestWaitMs: s.longestWaitMs};
    },
    away: () => away,
    memory: () => running ? Object.assign({size: wasmMemory.buffer.byteLength}, ask('hr_page_memory')) : null,
    sound: () => Module.hrSound ? {state: Module.hrSound.ctx ? Module.hrSound.ctx.state : 'not made yet',
                                   clips: Object.keys(Module.hrSound.clips).length}
                                : null,
    problems,
  };
})();
