// The page's own figures on the test's phone with the CPU at a quarter speed (Chromium's 4x
// throttle): the main thread's work a frame while a drag cuts grass, the WebAssembly memory and
// the JS heap; then the autoplayer on a few levels for the memory at its peak, and last a check
// that the memory still grows past what the game asked for. Prints one flat JSON object, also
// written to --out (bench/targets.json reads it as "page"). Exits non-zero when the page failed.
// Usage: node bench/page/page.bench.mjs [PAGE_DIR] [--out FILE] [--levels 1,11,...]
//        [--seconds S] [--throttle R] [--cores A,B] [--trace FILE] [--profile FILE]
// --levels: the levels the autoplayer plays, S seconds each (index.html?autoplay&level=N).
// --cores: the page's renderer on core A, the rest of Chromium on core B (pin.mjs).
// --trace, --profile: Chromium's trace of the drive, and a sampled CPU profile of it (for
// DevTools; a build linked with --profiling-funcs names the game's functions). The sampling
// costs the main thread too: a profiled run's figures are not the page's.
import assert from 'node:assert/strict';
import {writeFile} from 'node:fs/promises';
import {fileURLToPath} from 'node:url';

import {drag, newPhone, shown, state, until, withBrowser} from '../../web/test/phone.mjs';
import {pinChromium} from './pin.mjs';
import {mainThreadFrames} from './trace.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const pageDir = args.find((a, i) => !a.startsWith('--') && (i === 0 || !args[i - 1].startsWith('--'))) ||
                `${here}/../../build/web/page`;
const out = option('--out', null), traceFile = option('--trace', null), profileFile = option('--profile', null);
const levels = option('--levels', '1,11,20').split(',').map(Number);
const seconds = Number(option('--seconds', '20'));
const throttle = Number(option('--throttle', '4'));
const cores = option('--cores', null);
const mb = (bytes) => Math.round(bytes / 2 ** 20 * 10) / 10;

// What the page holds now: the WebAssembly memory, the game's heap in it, the JS heap.
async function memory(page, cdp) {
  const wasm = await page.evaluate(() => window.hayrush.memory());
  const js = await cdp.send('Runtime.getHeapUsage');
  return {wasm: wasm.size, heapTop: wasm.heapTop, heapInUse: wasm.heapInUse, js: js.usedSize, jsTotal: js.totalSize};
}

// Level 1 from the menu, as a player: Play, then a traced drive through the grass around the
// start: up the middle, a turn to the left and down that side. Only CDP's touches and timers
// run meanwhile: a check polled every frame would be main-thread work of its own.
const legs = [[{x: 195, y: 800}, {x: 0, y: -120}, 2000], [{x: 195, y: 600}, {x: -90, y: 90}, 1200],
              [{x: 195, y: 600}, {x: 0, y: 120}, 2000]];

async function cutting(browser, server, figures) {
  const {context, page, cdp, problems} = await newPhone(browser, throttle);
  await shown(page, server.url, true);
  await until(page, () => window.hayrush.state().flags.LevelStart === true, null, 20000);
  if (cores) pinChromium(...cores.split(','));
  const before = await state(page);
  await browser.startTracing(page, {categories: ['toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline']});
  if (profileFile) await cdp.send('Profiler.enable').then(() => cdp.send('Profiler.start'));
  const t0 = Date.now();
  for (const [from, by, ms] of legs)
    await drag(page, cdp, from, (t) => ({x: from.x + by.x * Math.min(1, 4 * t), y: from.y + by.y * Math.min(1, 4 * t)}), ms);
  const elapsed = (Date.now() - t0) / 1000;
  if (profileFile) await writeFile(profileFile, JSON.stringify((await cdp.send('Profiler.stop')).profile));
  const trace = await browser.stopTracing();
  const after = await state(page);
  if (traceFile) await writeFile(traceFile, trace);
  assert.ok(after.stored.Grass > before.stored.Grass, 'the drive cut grass');
  const frames = mainThreadFrames(JSON.parse(trace));
  Object.assign(figures, {
    throttle,
    frames: frames.count,
    fpsCutting: Math.round((after.frame - before.frame) / elapsed * 10) / 10,
    hayCut: after.stored.Grass - before.stored.Grass,
    mainThreadMs: frames.mean,
    mainThreadP95Ms: frames.p95,
    mainThreadMaxMs: frames.max,
    mainThreadCpuMs: frames.cpuMean,
    frameCallbackMs: frames.callbackMean,
  });
  const m = await memory(page, cdp);
  Object.assign(figures, {cutWasmMemoryMb: mb(m.wasm), cutHeapTopMb: mb(m.heapTop), jsHeapMb: mb(m.js), jsHeapTotalMb: mb(m.jsTotal)});
  await context.close();
  return problems;
}

// The autoplayer on each level for a while (no throttle: it is the memory that is read), the
// memory sampled every second; then a block larger than the memory's free part, which the
// memory must grow for while the game goes on drawing.
async function autoplay(browser, server, figures) {
  const {context, page, cdp, problems} = await newPhone(browser);
  let peak = {wasm: 0, heapTop: 0, heapInUse: 0, js: 0};
  const reached = [];
  for (const level of levels) {
    await page.goto(`${server.url}?autoplay&level=${level}`);
    await until(page, () => window.hayrush && window.hayrush.state() && window.hayrush.state().frame > 0, null, 60000);
    assert.equal((await state(page)).scene, level, `the page started on level ${level}`);
    for (let s = 0; s < seconds; ++s) {
      await page.waitForTimeout(1000);
      const m = await memory(page, cdp);
      peak = Object.fromEntries(Object.keys(peak).map((k) => [k, Math.max(peak[k], m[k])]));
    }
    reached.push((await state(page)).scene);
  }
  // `reached`: the level each page's autoplayer had got to by the end
  Object.assign(figures, {levels: levels.join(','), reached: reached.join(','), wasmMemoryMb: mb(peak.wasm), heapTopMb: mb(peak.heapTop),
                          heapInUseMb: mb(peak.heapInUse), jsHeapPeakMb: mb(peak.js)});
  const grown = await page.evaluate(() => window.hayrush.memory().size);
  const frame = (await state(page)).frame;
  await page.evaluate(() => Module._free(Module._malloc(wasmMemory.buffer.byteLength)));
  const now = await page.evaluate(() => window.hayrush.memory().size);
  assert.ok(now > grown, `the memory grew past ${mb(grown)} MB for a larger block (${mb(now)} MB)`);
  await until(page, (f) => window.hayrush.state().frame > f + 30, frame, 20000);
  figures.grewToMb = mb(now);
  await context.close();
  return problems;
}

async function main() {
  const figures = {};
  await withBrowser(pageDir, async (browser, server) => {
    const problems = [...await cutting(browser, server, figures), ...await autoplay(browser, server, figures)];
    assert.deepEqual(problems, [], 'the page reported no errors');
  }).catch((e) => {
    console.error(`page bench: FAILED: ${e.message}`);
    process.exitCode = 1;
  });
  const text = JSON.stringify(figures);
  console.log(text);
  if (out && !process.exitCode) await writeFile(out, text + '\n');
}

main();
