// The renderer's main thread a frame, from Chromium's trace: a frame runs from the start of
// one animation-frame callback (the game's frame, "FireAnimationFrame") to the next, and its
// work is the time the thread spent in tasks inside it. The callback alone would miss what the
// same thread does for the frame besides: the browser's style, paint and commit of the canvas,
// the touch events, garbage collection. Durations are wall time, so the CPU throttle's
// slowdown is in them; `cpuMean` is the thread's own CPU time a frame, which leaves out its
// waits (for a core, or for the GPU process). Milliseconds.
const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
const round = (ms) => Math.round(ms * 100) / 100;

// Intervals [start, end) merged where they overlap, sorted by start: nested tasks count once.
function merged(intervals) {
  const out = [];
  for (const [s, e] of intervals.sort((a, b) => a[0] - b[0])) {
    const last = out[out.length - 1];
    if (last && s <= last[1]) last[1] = Math.max(last[1], e);
    else out.push([s, e]);
  }
  return out;
}

export function mainThreadFrames(trace) {
  const events = trace.traceEvents || trace;
  const mains = new Set(events.filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args.name === 'CrRendererMain')
                          .map((e) => `${e.pid}:${e.tid}`));
  const onMain = events.filter((e) => e.ph === 'X' && mains.has(`${e.pid}:${e.tid}`));
  // The page's renderer is the one whose main thread runs animation frames.
  const callbacks = onMain.filter((e) => e.name === 'FireAnimationFrame');
  const thread = callbacks.length ? `${callbacks[0].pid}:${callbacks[0].tid}` : null;
  const frames = callbacks.filter((e) => `${e.pid}:${e.tid}` === thread).sort((a, b) => a.ts - b.ts);
  if (frames.length < 3) throw new Error(`the trace holds ${frames.length} animation frames`);
  const own = onMain.filter((e) => `${e.pid}:${e.tid}` === thread);
  const tasks = merged(own.filter((e) => /(^|::)RunTask$/.test(e.name)).map((e) => [e.ts, e.ts + e.dur]));
  const top = own.filter((e) => e.name === 'ThreadControllerImpl::RunTask');
  const work = [];
  let t = 0;
  for (let i = 0; i + 1 < frames.length; ++i) {
    const from = frames[i].ts, to = frames[i + 1].ts;
    let busy = 0;
    while (t < tasks.length && tasks[t][1] <= from) ++t;
    for (let j = t; j < tasks.length && tasks[j][0] < to; ++j) busy += Math.min(to, tasks[j][1]) - Math.max(from, tasks[j][0]);
    work.push(busy / 1000);
  }
  const sorted = [...work].sort((a, b) => a - b);
  const inner = frames.slice(0, -1);
  return {
    count: work.length,
    mean: round(work.reduce((a, b) => a + b, 0) / work.length),
    p95: round(percentile(sorted, 0.95)),
    max: round(sorted[sorted.length - 1]),
    cpuMean: round(top.filter((e) => e.ts >= frames[0].ts && e.ts < frames[frames.length - 1].ts)
                     .reduce((a, e) => a + (e.tdur || 0), 0) / work.length / 1000),
    callbackMean: round(inner.reduce((a, e) => a + e.dur, 0) / inner.length / 1000),
  };
}
