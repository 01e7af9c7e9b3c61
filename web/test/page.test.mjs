// The browser build as a player meets it, in Debian's Chromium (headless, software WebGL 2) on
// an emulated 360 x 640 phone at twice the pixels (a 720 x 1280 picture), by touch.
// Usage: node web/test/page.test.mjs [PAGE_DIR]   (default build/web/page)
// Prints the figures as one JSON line at the end: download, interactive, fps.
import {spawn} from 'node:child_process';
import assert from 'node:assert/strict';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

const here = fileURLToPath(new URL('.', import.meta.url));
const pageDir = process.argv[2] || `${here}/../../build/web/page`;
const chromiumArgs = ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

function serve() {
  const server = spawn(process.execPath, [`${here}/../serve.mjs`, '--port', '0', '--root', pageDir],
                       {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const m = /http:\/\/[\d.]+:(\d+)\//.exec(String(chunk));
      if (m) resolve({server, url: m[0]});
    });
    server.on('exit', (code) => reject(new Error(`the page server stopped (${code})`)));
  });
}

let step = '';
const check = (name) => { step = name; console.log(`page: ${name}`); };
const state = (page) => page.evaluate(() => window.hayrush && window.hayrush.state());

// The centre of a widget in CSS pixels, once it is shown at its full size: its scale-in is over
// (a breathing button only grows past its layout).
async function widgetCentre(page, name) {
  const handle = await page.waitForFunction((n) => {
    const w = window.hayrush && window.hayrush.widget(n);
    if (!w || !w.active || w.rect[2] < 0.99 * w.layout[2]) return null;
    return {x: w.rect[0] + w.rect[2] / 2, y: w.rect[1] + w.rect[3] / 2, at: performance.now()};
  }, name, {polling: 'raf', timeout: 20000});
  return handle.jsonValue();
}

async function tap(page, name) {
  const c = await widgetCentre(page, name);
  await page.touchscreen.tap(c.x, c.y);
  return c;
}

// A finger that goes down, slides, and stays on the glass for `holdMs` while drifting along `path`.
async function drag(page, cdp, from, path, holdMs) {
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent',
                                       {type, touchPoints: type === 'touchEnd' ? [] : [{x: p.x, y: p.y, id: 1}]});
  await touch('touchStart', from);
  const steps = Math.max(1, Math.round(holdMs / 50));
  for (let i = 1; i <= steps; ++i) {
    const p = path(i / steps);
    await touch('touchMove', p);
    await page.waitForTimeout(50);
  }
  await touch('touchEnd', from);
}

// Milliseconds from navigation to the first picture and to the menu starting to show (after
// the level's opening camera move). With `tapPlay`, `interactiveMs` is when the growing Play
// button is first drawn big enough for a finger, and the button is then tapped while the menu
// still grows, once it covers the place where it will stand (aiming at a point it keeps
// covering, whatever the delay of the tap); `tapMs` is when that tap reached the page. Without,
// `menuShownMs` is when the menu stands at its full size.
async function shown(page, url, tapPlay = false) {
  await page.goto(url);
  await page.waitForFunction(() => window.hayrush && window.hayrush.state() !== null, null, {timeout: 30000});
  const firstFrameMs = await page.evaluate(() => window.hayrush.shown.then(() => performance.now()));
  assert.equal((await state(page)).flags.LevelStart, false, 'the level waits for Play');
  const play = (stage) => page.waitForFunction((stage) => {
    const w = window.hayrush.widget('Play');
    if (!w || !w.active || w.rect[2] <= 0 || (stage === 'tappable' && !w.tappable)) return null;
    const [x, y, width, height] = w.rect, [lx, ly, lw, lh] = w.layout;
    const at = {x: lx + lw / 2, y: ly + lh / 2, at: performance.now(), growing: width < 0.99 * lw};
    const covers = at.x > x && at.x < x + width && at.y > y && at.y < y + height;
    return (stage !== 'covers' || covers) && at;
  }, stage, {polling: 'raf', timeout: 20000}).then((h) => h.jsonValue());
  const menuAppearsMs = (await play('appears')).at;
  if (!tapPlay) return {firstFrameMs, menuAppearsMs, menuShownMs: (await widgetCentre(page, 'Play')).at};
  const interactiveMs = (await play('tappable')).at;
  const target = await play('covers');
  assert.ok(target.growing, 'the Play button is tapped while the menu grows');
  await page.evaluate(() => {
    window.__touched = new Promise((resolve) =>
      document.addEventListener('touchstart', () => resolve(performance.now()), {capture: true, once: true}));
  });
  await page.touchscreen.tap(target.x, target.y);
  return {firstFrameMs, menuAppearsMs, interactiveMs, tapMs: await page.evaluate(() => window.__touched)};
}

async function main() {
  const {server, url} = await serve();
  const browser = await chromium.launch({executablePath: '/usr/bin/chromium', args: chromiumArgs});
  const figures = {};
  try {
    const context = await browser.newContext(
        {viewport: {width: 360, height: 640}, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
    // Headless Chromium has no vibration motor: record what the page asks of one.
    await context.addInitScript(() => {
      window.__vibrations = [];
      navigator.vibrate = (pattern) => { window.__vibrations.push(pattern); return true; };
    });
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (e) => problems.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error' || /^hayrush:/.test(m.text())) problems.push(m.text()); });
    const cdp = await context.newCDPSession(page);

    check('the page loads and the menu shows, its Play button taking a tap while it scales in');
    for (const [name, ms] of Object.entries(await shown(page, url, true))) figures[name] = Math.round(ms);
    // Bytes over the wire as the browser counts them, each file fetched once (the page starts
    // some fetches early itself).
    const fetched = await page.evaluate(() => [...performance.getEntriesByType('navigation'),
      ...performance.getEntriesByType('resource')].map((e) => [new URL(e.name).pathname, e.transferSize]));
    figures.downloadBytes = fetched.reduce((n, [, bytes]) => n + bytes, 0);
    const names = fetched.map(([name]) => name);
    assert.deepEqual(names.filter((n, i) => names.indexOf(n) !== i), [], 'no file is fetched twice');
    await page.waitForFunction(() => window.hayrush.state().flags.LevelStart === true, null, {timeout: 10000})
      .catch(() => assert.fail('the tap on the growing Play button did not press it'));
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas'), box = c.getBoundingClientRect();
      return [c.width, c.height, box.width, box.height];
    });
    assert.deepEqual(canvas, [720, 1280, 360, 640], 'the canvas fills the screen at the screen\'s pixels');
    let s = await state(page);
    assert.equal(s.persistent, true, 'the store writes to IndexedDB');
    assert.deepEqual(s.switches, {sound: true, vibration: true});

    check('that tap pressed Play (with button feedback on the vibration motor, and sound unlocked)');
    assert.ok((await page.evaluate(() => window.__vibrations.length)) > 0, 'Play asked for a vibration');
    const sound = await page.evaluate(() => window.hayrush.sound());
    assert.equal(sound.state, 'running');
    assert.equal(sound.clips, 17, 'every clip decoded');

    check('a drag steers and cuts grass');
    // The joystick floats where the finger lands in the lower screen; straight up drives into
    // the grass ahead of the tractor.
    const from = {x: 180, y: 520};
    const ahead = (t) => ({x: 180, y: 520 - 100 * Math.min(1, 4 * t)});
    const frameBefore = (await state(page)).frame;
    const t0 = Date.now();
    for (let tries = 0; tries < 6 && !((await state(page)).stored.Grass > 0); ++tries)
      await drag(page, cdp, from, ahead, 2500);
    figures.fps = Math.round(((await state(page)).frame - frameBefore) / ((Date.now() - t0) / 1000) * 10) / 10;
    s = await state(page);
    assert.ok(s.stored.Grass > 0, `the Grass count rose (${JSON.stringify(s.stored)})`);
    const scroll = await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]);
    assert.deepEqual(scroll, [0, 0, 1], 'the page neither scrolled nor zoomed under the finger');

    check('the page going out of sight pauses the game');
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
      Object.defineProperty(document, 'hidden', {value: true, configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForFunction(() => window.hayrush.state().timescale === 0, null, {timeout: 5000});
    assert.equal((await page.evaluate(() => window.hayrush.widget('PauseMenu'))).active, true);
    await page.evaluate(() => {
      delete document.visibilityState;
      delete document.hidden;
      document.dispatchEvent(new Event('visibilitychange'));
    });

    check('a reload keeps the progress');
    const grass = (await state(page)).stored.Grass;
    assert.equal(await page.evaluate(() => window.hayrush.flush()), true);
    for (const [name, ms] of Object.entries(await shown(page, url))) figures[`reload.${name}`] = Math.round(ms);
    s = await state(page);
    assert.equal(s.storedAtStart.Grass, grass, 'the saved Grass count came back from IndexedDB');

    check('the vibration switch is honoured and remembered');
    await tap(page, 'Vibration');
    await page.waitForFunction(() => window.hayrush.state().switches.vibration === false, null, {timeout: 5000});
    await page.evaluate(() => { window.__vibrations = []; });
    await tap(page, 'Play');
    await page.waitForFunction(() => window.hayrush.state().flags.LevelStart === true, null, {timeout: 10000});
    await page.waitForTimeout(500);
    assert.deepEqual(await page.evaluate(() => window.__vibrations), [], 'no vibration with the switch off');
    assert.equal(await page.evaluate(() => window.hayrush.flush()), true);
    await shown(page, url);
    assert.equal((await state(page)).switches.vibration, false);

    assert.deepEqual(problems, [], 'the page reported no errors');
  } catch (e) {
    console.error(`page: FAILED at "${step}": ${e.message}`);
    process.exitCode = 1;
  } finally {
    await browser.close();
    server.kill();
  }
  console.log(JSON.stringify({figures}));
}

main();
