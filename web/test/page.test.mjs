// The browser build as a player meets it, in Debian's Chromium (headless, software WebGL 2) on
// an emulated phone, by touch (phone.mjs).
// Usage: node web/test/page.test.mjs [PAGE_DIR] [--quick | --saves]
// --quick leaves out what takes minutes (the autoplayed purchase and win, the CPU at a
// quarter speed); --saves runs only the former. Prints the figures as one JSON line at the end.
import {spawn} from 'node:child_process';
import assert from 'node:assert/strict';
import {cp, mkdtemp, readFile, rm, writeFile} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {fileURLToPath} from 'node:url';

import {drag, newPhone, phone, press, serve, shown, state, stop, until, widgetCentre, withBrowser} from './phone.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const args = process.argv.slice(2);
const quick = args.includes('--quick'), savesOnly = args.includes('--saves');
const pageDir = args.find((a) => !a.startsWith('--')) || `${here}/../../build/web/page`;
let step = '';
const check = (name) => { step = name; console.log(`page: ${name}`); };

const round = (figures) => Object.fromEntries(Object.entries(figures).map(([k, v]) => [k, typeof v === 'number' ? Math.round(v) : v]));

// A cold visit (nothing kept), Play, a drag that cuts, and a warm visit: the figures a player feels.
async function visits(browser, server, throttle) {
  const {context, page, cdp, problems} = await newPhone(browser, throttle);
  const figures = {};
  server.bytes = 0;
  Object.assign(figures, round(await shown(page, server.url, true)));
  await until(page, () => window.hayrush.state().flags.LevelStart === true, null, 20000)
    .catch(() => assert.fail('the tap on the Play button did not press it'));
  figures.coldBytesToMenu = server.bytes;
  if (throttle === 1) {
    check('that tap pressed Play (with button feedback on the vibration motor, and sound unlocked)');
    assert.ok((await page.evaluate(() => window.__vibrations.length)) > 0, 'Play asked for a vibration');
    const sound = await page.evaluate(() => window.hayrush.sound());
    assert.equal(sound.state, 'running');
    assert.equal(sound.clips, 17, 'every clip decoded');
    const s = await state(page);
    assert.equal(s.persistent, true, 'the store writes to IndexedDB');
    assert.deepEqual(s.switches, {sound: true, vibration: true});
  }
  assert.equal(await page.evaluate(() => window.hayrush.offlineReady), true, 'the page is kept for offline');
  figures.coldBytes = server.bytes;  // the service worker's copy included (304s for what the page fetched)
  figures.coldFiles = Object.fromEntries(server.requests.filter((r) => r.status === 200).map((r) => [r.path, r.bytes]));

  // Straight up from the bottom strip, where a 9:16 picture had its black band.
  const from = {x: 195, y: 800};
  const ahead = (t) => ({x: 195, y: 800 - 120 * Math.min(1, 4 * t)});
  const frameBefore = (await state(page)).frame;
  const t0 = Date.now();
  for (let tries = 0; tries < 6 && !((await state(page)).stored.Grass > 0); ++tries) await drag(page, cdp, from, ahead, 2500);
  figures.fpsCutting = Math.round(((await state(page)).frame - frameBefore) / ((Date.now() - t0) / 1000) * 10) / 10;
  const grass = (await state(page)).stored.Grass;
  assert.ok(grass > 0, 'a drag from the bottom edge steered into the grass and cut it');

  server.bytes = 0;
  const warm = await shown(page, server.url);
  for (const [k, v] of Object.entries(round(warm))) figures[`warm.${k}`] = v;
  figures.warmBytes = server.bytes;
  return {context, page, cdp, problems, figures, grass};
}

async function pausedUnder(page, what) {
  await until(page, () => window.hayrush.state().timescale === 0, null, 5000)
    .catch(() => assert.fail(`${what} did not stop the game`));
  assert.equal((await page.evaluate(() => window.hayrush.widget('PauseMenu'))).active, true, `${what}: the pause screen`);
}

const resume = (page) => press(page, 'Resume', () => window.hayrush.state().timescale === 1);

// Ways the page goes away, each undone again.
const aways = [
  ['the page hidden', () => {
    Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
    Object.defineProperty(document, 'hidden', {value: true, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, () => {
    delete document.visibilityState;
    delete document.hidden;
    document.dispatchEvent(new Event('visibilitychange'));
  }],
  ['the window losing focus', () => window.dispatchEvent(new Event('blur')),
   () => window.dispatchEvent(new Event('focus'))],
  ['the page being left', () => window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: true})),
   () => window.dispatchEvent(new PageTransitionEvent('pageshow', {persisted: true}))],
];

async function playing(browser, server, figures) {
  const {context, page, cdp, problems, figures: own, grass} = await visits(browser, server, 1);
  Object.assign(figures, own);
  const sent = server.requests.filter((r) => r.status === 200).map((r) => r.path);
  assert.deepEqual(sent.filter((n, i) => sent.indexOf(n) !== i), [], 'no file is sent twice');
  assert.equal(figures.warmBytes, 0, 'a warm visit downloads nothing');

  check('the picture fills the screen: the canvas at its pixels, the screens at its edges');
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas'), box = c.getBoundingClientRect();
    return [c.width, c.height, box.width, box.height];
  });
  assert.deepEqual(canvas, [780, 1688, 390, 844], 'the canvas fills the screen (at most two pixels per point)');
  await press(page, 'Play', () => window.hayrush.state().flags.LevelStart);  // the warm visit left the menu up
  const s = await state(page);
  assert.equal(s.screen.size[0], 720);
  assert.ok(Math.abs(s.screen.size[1] - 720 * 844 / 390) < 0.5, `the canvas takes the screen's shape (${s.screen.size})`);
  const pause = (await widgetCentre(page, 'Pause')).rect;
  assert.ok(pause[1] < 60 && pause[0] + pause[2] > 360 && pause[0] + pause[2] <= 390,
            `the Pause button in the top right corner of the screen (${pause})`);
  assert.ok(pause[2] >= 40, `the Pause button is a finger's size (${pause[2]} CSS px)`);
  assert.equal(s.storedAtStart.Grass, grass, 'the Grass count of the cold visit came back');

  check('the game pauses whenever the page goes away, as the window does');
  for (const [what, go, back] of aways) {
    await page.evaluate(go);
    await pausedUnder(page, what);
    await page.evaluate(back);
    await resume(page);
  }

  check('a phone turned on its side gets the turn-your-phone card and the game waits under it');
  await page.setViewportSize({width: 844, height: 390});
  await until(page, () => document.getElementById('turn').style.display !== 'none', null, 5000);
  await pausedUnder(page, 'turning the phone');
  await page.screenshot({path: join(tmpdir(), 'hayrush-landscape.png')});
  await page.setViewportSize(phone.viewport);
  await until(page, () => document.getElementById('turn').style.display === 'none', null, 5000);
  await resume(page);
  await page.screenshot({path: join(tmpdir(), 'hayrush-portrait.png')});

  check('the vibration switch is honoured and remembered');
  await shown(page, server.url);
  await press(page, 'Vibration', () => window.hayrush.state().switches.vibration === false);
  await page.evaluate(() => { window.__vibrations = []; });
  await press(page, 'Play', () => window.hayrush.state().flags.LevelStart);
  await page.waitForTimeout(500);
  assert.deepEqual(await page.evaluate(() => window.__vibrations), [], 'no vibration with the switch off');
  await shown(page, server.url);
  assert.equal((await state(page)).switches.vibration, false);

  check('a notch and a home bar: the screens keep clear of them');
  await cdp.send('Emulation.setSafeAreaInsetsOverride',
                 {insets: {top: 47, topMax: 47, bottom: 34, bottomMax: 34, left: 0, leftMax: 0, right: 0, rightMax: 0}});
  await shown(page, server.url);
  const safe = (await state(page)).screen.safe, perCss = 720 / 390;
  assert.ok(Math.abs(safe[1] - 34 * perCss) < 0.5 && Math.abs(safe[3] - (720 * 844 / 390 - 47 * perCss)) < 0.5,
            `the safe area leaves out the insets (${safe})`);
  const title = (await widgetCentre(page, 'Title')).rect, switches = (await widgetCentre(page, 'Sound')).rect;
  assert.ok(title[1] >= 47, `the title below the notch (${title})`);
  assert.ok(switches[1] + switches[3] <= 844 - 34, `the switches above the home bar (${switches})`);

  check('the attract mode plays once the menu waits untouched, and a touch hands the game back');
  const players = (await state(page)).stored;
  await until(page, () => window.hayrush.state().flags.LevelStart === true, null, 40000)
    .catch(() => assert.fail('no demo started on the idle menu'));
  await page.waitForTimeout(3000);
  await page.touchscreen.tap(195, 300);
  await until(page, () => window.hayrush.state().flags.LevelStart === false, null, 10000);
  await widgetCentre(page, 'Play');
  assert.deepEqual((await state(page)).stored, players, "the player's own progress is back, untouched by the demo");
  return {context, page, problems};
}

// With the server gone the kept page starts; a new build replaces the kept one on the visit
// after it is served.
async function offline(browser, server, context, page, figures) {
  check('with the server gone, the page starts from what it kept');
  const port = server.port;
  await stop(server);
  const offlinePage = await context.newPage();
  const start = await shown(offlinePage, server.url);
  figures['offline.firstFrameMs'] = Math.round(start.firstFrameMs);
  figures['offline.menuShownMs'] = Math.round(start.menuShownMs);
  await offlinePage.close();

  check('a new build replaces the kept one');
  const next = await mkdtemp(join(tmpdir(), 'hayrush-page-'));
  try {
    await cp(pageDir, next, {recursive: true});
    const index = join(next, 'index.html');
    await writeFile(index, (await readFile(index, 'utf8')).replace('</body>', '<div id="next-build"></div>\n</body>'));
    await new Promise((resolve, reject) => spawn(process.execPath, [`${here}/../stamp.mjs`, `${here}/../sw.js`, next],
                                                 {stdio: 'ignore'}).on('exit', (c) => (c ? reject(new Error('stamp')) : resolve())));
    const build = /const BUILD = '(\w+)'/.exec(await readFile(join(next, 'sw.js'), 'utf8'))[1];
    const again = await serve(next, port);
    await page.goto(again.url);
    // The visit finds the new sw.js, which keeps the new build and drops the old.
    const kept = () => page.evaluate(() => caches.keys());
    for (let tries = 0; tries < 60 && (await kept()).join() !== `hayrush-${build}`; ++tries) await page.waitForTimeout(500);
    assert.deepEqual(await kept(), [`hayrush-${build}`], 'only the new build is kept');
    await page.goto(again.url);
    assert.ok(await page.evaluate(() => document.getElementById('next-build') !== null), 'the visit after the new build runs it');
    await stop(again);
  } finally {
    await rm(next, {recursive: true, force: true});
  }
}

// The autoplayer plays, as the player, until it buys its first upgrade (on the third level's
// menu), and then wins a level; the page is reloaded the moment each reaches the store in
// memory, and the reloaded page must have it. On the way, what the saves cost IndexedDB. The
// page plays fast (page.js): a tenth of a second of play every frame, whatever the clock.
async function durable(browser, server, figures) {
  check('a purchase and a win survive a reload at once');
  const {context, page, problems} = await newPhone(browser);
  await page.goto(`${server.url}?autoplay&fast`);
  await until(page, () => window.hayrush && window.hayrush.state() && window.hayrush.state().frame > 0, null, 60000);
  const reloadOnceStored = async (what, test, arg) => {
    const h = await page.waitForFunction(test, arg, {polling: 'raf', timeout: 6 * 60000});
    const stored = await h.jsonValue();
    await page.reload();
    await until(page, () => window.hayrush && window.hayrush.state() !== null, null, 60000);
    const kept = (await state(page)).storedAtStart;
    for (const [key, value] of Object.entries(stored))
      assert.equal(kept[key], value, `${what}: ${key} came back from IndexedDB after a reload at once`);
    return stored;
  };
  // Most of a minute of play, from the level's start, counted in frames of play.
  const played = (seconds) => until(page, (f) => window.hayrush.state().frame >= f, seconds * 10, 6 * 60000);
  const sample = () => page.evaluate(() => ({saves: window.hayrush.saves(), frame: window.hayrush.state().frame}));
  await played(5);
  const from = await sample();
  await played(55);
  const to = await sample();
  const minutes = (to.frame - from.frame) / 10 / 60;
  figures.savesBytesPerMinute = Math.round((to.saves.bytesWritten - from.saves.bytesWritten) / minutes);
  figures.savesFlushesPerMinute = Math.round((to.saves.flushes - from.saves.flushes) / minutes * 10) / 10;
  figures.savesLongestHoldMs = Math.round(to.saves.longestWaitMs);  // frames held for a durable write

  const bought = await reloadOnceStored('the purchase', () => {
    const s = window.hayrush.state();
    const key = s && ['Speed', 'Capacity', 'Power'].find((k) => s.stored[k] > 0);
    return key && {[key]: s.stored[key], Level: s.stored.Level};
  });
  await reloadOnceStored('the win', (level) => {
    const s = window.hayrush.state();
    return s && s.stored.Level > level && {Level: s.stored.Level};
  }, bought.Level);
  await context.close();
  return problems;
}

async function main() {
  const figures = {};
  const problems = [];
  await withBrowser(pageDir, async (browser, server) => {
    if (savesOnly) {
      problems.push(...await durable(browser, server, figures));
    } else {
      check('the page loads, fills the screen and plays by touch');
      const {context, page, problems: own} = await playing(browser, server, figures);
      problems.push(...own);
      if (!quick) {
        check('the same at a quarter of the CPU');
        const slow = await visits(browser, server, 4);
        for (const [k, v] of Object.entries(slow.figures)) figures[`cpu4.${k}`] = v;
        problems.push(...slow.problems);
        await slow.context.close();
        problems.push(...await durable(browser, server, figures));
      }
      await offline(browser, server, context, page, figures);
    }
    assert.deepEqual(problems, [], 'the page reported no errors');
  }).catch((e) => {
    console.error(`page: FAILED at "${step}": ${e.message}`);
    process.exitCode = 1;
  });
  console.log(JSON.stringify({figures}));
}

main();
