// Runs before the game in the page: saves on IndexedDB, the loading and error text, and the
// hooks the browser test (or a curious player's console) reads as window.hayrush.

// The store's files live in /saves, an IndexedDB-backed folder, read in before main starts.
Module.arguments = ['--data-dir', '/saves'];
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  ENV.HR_CONTENT_DIR = '/content';
  ENV.HR_BUILT_DIR = '/built';
  FS.mkdir('/saves');
  FS.mount(IDBFS, {}, '/saves');
  addRunDependency('saves');
  FS.syncfs(true, (err) => {
    if (err) console.warn('saves: cannot read the saved progress (' + err + '); starting afresh');
    removeRunDependency('saves');
  });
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

  // Writes to the store land in memory at once and reach IndexedDB here: every second, and
  // whenever the page is hidden or left.
  let syncing = null, again = false;
  const flush = () => {
    if (syncing) { again = true; return syncing; }
    syncing = new Promise((resolve) => {
      FS.syncfs(false, (err) => {
        if (err) console.warn('saves: cannot write the progress (' + err + ')');
        syncing = null;
        resolve(!err);
        if (again) { again = false; flush(); }
      });
    });
    return syncing;
  };

  let firstFrame, running = false;
  const shown = new Promise((resolve) => { firstFrame = resolve; });
  Module.onRuntimeInitialized = () => {
    running = true;
    setInterval(flush, 1000);
    document.addEventListener('visibilitychange', () => { if (document.hidden) flush(); });
    window.addEventListener('pagehide', flush);
    const waitFrame = () => {
      if (ask('hr_page_state').frame > 0) {
        if (status && !problems.length) status.style.display = 'none';
        firstFrame();
      } else requestAnimationFrame(waitFrame);
    };
    waitFrame();
  };

  // Until the game runs there is nothing to ask: null.
  const ask = (fn, ...args) => running ? JSON.parse(Module.ccall(fn, 'string', args.map(() => 'string'), args)) : null;
  window.hayrush = {
    shown,                      // resolves at the first frame drawn
    state: () => ask('hr_page_state'),
    widget: (name) => ask('hr_page_widget', name),
    flush,                      // resolves once the saves are in IndexedDB
    sound: () => Module.hrSound ? {state: Module.hrSound.ctx ? Module.hrSound.ctx.state : 'not made yet',
                                   clips: Object.keys(Module.hrSound.clips).length}
                                : null,
    problems,
  };
})();
