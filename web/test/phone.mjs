// What the page test and the page benchmark share: the page's server, Debian's Chromium on an
// emulated 390 x 844 phone (19.5:9) at three pixels per point, touch, and the page's hooks.
import {spawn} from 'node:child_process';
import assert from 'node:assert/strict';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

const here = fileURLToPath(new URL('.', import.meta.url));
const chromiumArgs = ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
export const phone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

// The page's server, on a port of its own or the one given (the same origin again). `bytes`
// counts the bodies it sends, by its own log. All are stopped at the end, whatever happened.
const servers = new Set();
export function serve(root, port = 0) {
  const server = spawn(process.execPath, [`${here}/../serve.mjs`, '--port', String(port), '--root', root, '--log', '1'],
                       {stdio: ['ignore', 'pipe', 'inherit']});
  const state = {server, bytes: 0, requests: []};
  servers.add(server);
  server.on('exit', () => servers.delete(server));
  return new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      for (const line of String(chunk).split('\n')) {
        const m = /http:\/\/[\d.]+:(\d+)\//.exec(line);
        if (m) resolve(Object.assign(state, {url: m[0], port: Number(m[1])}));
        const r = /^serve: (\S+) (\S+) (\d+) (\d+)$/.exec(line);
        if (r) {
          state.bytes += Number(r[4]);
          state.requests.push({path: r[2], status: Number(r[3]), bytes: Number(r[4])});
        }
      }
    });
    server.on('exit', (code) => reject(new Error(`the page server stopped (${code})`)));
  });
}
export const stop = (s) => new Promise((resolve) => { s.server.once('exit', resolve); s.server.kill(); });

export const state = (page) => page.evaluate(() => window.hayrush && window.hayrush.state());
export const until = (page, fn, arg, timeout = 10000) => page.waitForFunction(fn, arg, {timeout, polling: 'raf'});

// The centre of a widget in CSS pixels, once it is shown at its full size: its scale-in is over
// (a breathing button only grows past its layout).
export async function widgetCentre(page, name) {
  const handle = await page.waitForFunction((n) => {
    const w = window.hayrush && window.hayrush.widget(n);
    if (!w || !w.active || w.rect[2] < 0.99 * w.layout[2]) return null;
    return {x: w.rect[0] + w.rect[2] / 2, y: w.rect[1] + w.rect[3] / 2, at: performance.now(), rect: w.rect};
  }, name, {polling: 'raf', timeout: 20000});
  return handle.jsonValue();
}

// Taps a button until `done` holds in the page: a screen still moving takes no taps.
export async function press(page, name, done) {
  for (let tries = 0; tries < 20; ++tries) {
    const c = await widgetCentre(page, name);
    await page.touchscreen.tap(c.x, c.y);
    if (await until(page, done, null, 500).then(() => true, () => false)) return;
  }
  assert.fail(`tapping ${name} did nothing`);
}

// A finger that goes down, slides, and stays on the glass for `holdMs` while drifting along `path`.
export async function drag(page, cdp, from, path, holdMs) {
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent',
                                       {type, touchPoints: type === 'touchEnd' ? [] : [{x: p.x, y: p.y, id: 1}]});
  await touch('touchStart', from);
  const steps = Math.max(1, Math.round(holdMs / 50));
  for (let i = 1; i <= steps; ++i) {
    await touch('touchMove', path(i / steps));
    await page.waitForTimeout(50);
  }
  await touch('touchEnd', from);
}

// Milliseconds from navigation to the first picture and to the menu starting to show (after
// the level's opening camera move), and `menuShownMs` when the menu stands at its full size.
// With `tapPlay`, `interactiveMs` is when the growing Play button is first drawn big enough for
// a finger; the button is then tapped until a tap presses it (a screen still moving takes
// none), and `tapMs` is when that tap reached the page.
export async function shown(page, url, tapPlay = false) {
  await page.goto(url);
  await page.waitForFunction(() => window.hayrush && window.hayrush.state() !== null, null, {timeout: 60000});
  const firstFrameMs = await page.evaluate(() => window.hayrush.shown.then(() => performance.now()));
  assert.equal((await state(page)).flags.LevelStart, false, 'the level waits for Play');
  const play = (stage) => page.waitForFunction((stage) => {
    const w = window.hayrush.widget('Play');
    if (!w || !w.active || w.rect[2] <= 0 || (stage === 'tappable' && !w.tappable)) return null;
    return {at: performance.now()};
  }, stage, {polling: 'raf', timeout: 60000}).then((h) => h.jsonValue());
  const menuAppearsMs = (await play('appears')).at;
  if (!tapPlay) return {firstFrameMs, menuAppearsMs, menuShownMs: (await widgetCentre(page, 'Play')).at};
  const interactiveMs = (await play('tappable')).at;
  const menuShownMs = (await widgetCentre(page, 'Play')).at;
  let tapMs = null;
  for (let tries = 0; tries < 20 && tapMs === null; ++tries) {
    const target = await widgetCentre(page, 'Play');
    await page.evaluate(() => {
      window.__touched = new Promise((resolve) =>
        document.addEventListener('touchstart', () => resolve(performance.now()), {capture: true, once: true}));
    });
    await page.touchscreen.tap(target.x, target.y);
    const at = await page.evaluate(() => window.__touched);
    if (await until(page, () => window.hayrush.state().flags.LevelStart, null, 500).then(() => true, () => false)) tapMs = at;
  }
  return {firstFrameMs, menuAppearsMs, interactiveMs, menuShownMs, tapMs};
}

export async function newPhone(browser, throttle = 1) {
  const context = await browser.newContext(phone);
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
  if (throttle !== 1) await cdp.send('Emulation.setCPUThrottlingRate', {rate: throttle});
  return {context, page, cdp, problems};
}

// Serves the page, starts Chromium and runs `body(browser, server)`; both are stopped at the
// end, whatever happened.
export async function withBrowser(pageDir, body) {
  const server = await serve(pageDir);
  const browser = await chromium.launch({executablePath: '/usr/bin/chromium', args: chromiumArgs});
  try {
    return await body(browser, server);
  } finally {
    await browser.close();
    for (const s of servers) s.kill();
  }
}
