// Where the browser spends the time to the app's first painted frame (a
// benchmark tool, not a test): one fresh load of the page on the phone
// profile, as browser-bench.mjs loads it (pinned, CPU throttled), recorded
// with Chromium's tracing (the DevTools protocol's Tracing domain), then
// the time up to the first frame's read-back split by what each thread
// did: the renderer's main thread by trace event (self time, the longest
// tasks), and the busy time of every other thread.
//   node tests/web/bench/trace-start.mjs [trace.json]
// BENCH_CORES and BENCH_RATES (the first rate given) as browser-bench.mjs;
// BENCH_OUT=DIR serves another build's page; the trace is written to the
// file named, when one is.
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import * as h from '../harness.mjs';
import { firstFrameProbe, pinnedChromium } from './browser-common.mjs';

const rate = Number((process.env.BENCH_RATES || '4').split(',')[0]);
const categories = [
  'devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.wasm', 'blink',
  'loading', 'toplevel', 'cc', 'gpu', 'viz', 'navigation', 'disabled-by-default-v8.compile',
].join(',');

const server = await h.serve(process.env.BENCH_OUT ? path.resolve(process.env.BENCH_OUT) : h.outDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: pinnedChromium(),
  args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
});
let events;
let marks;
try {
  // A first load warms the browser's own start-up (its processes, the
  // disk cache of its code) as the benchmark's loads after its first do.
  for (const record of [false, true]) {
    const context = await browser.newContext({ ...h.devices.phone, serviceWorkers: 'block' });
    await context.addInitScript(firstFrameProbe);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    if (record) {
      events = [];
      cdp.on('Tracing.dataCollected', (e) => events.push(...e.value));
      await cdp.send('Tracing.start', { traceConfig: { includedCategories: categories.split(',') },
                                        transferMode: 'ReportEvents' });
    }
    await page.goto(url);
    await page.waitForFunction(() => window.benchFirstFrame !== undefined, null, { timeout: 60000 });
    if (record) {
      marks = await page.evaluate(() => ({
        frame: window.benchFirstFrame, wasmFrame: window.benchFirstWasmFrame,
        timeOrigin: performance.timeOrigin,
      }));
      const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
      await cdp.send('Tracing.end');
      await done;
    }
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
if (process.argv[2]) fs.writeFileSync(process.argv[2], JSON.stringify({ traceEvents: events }));

// Threads by name; the renderer main thread that ran the page is the one
// with the most events.
const names = new Map();
for (const e of events)
  if (e.ph === 'M' && e.name === 'thread_name') names.set(`${e.pid}:${e.tid}`, e.args.name);
const processes = new Map();
for (const e of events)
  if (e.ph === 'M' && e.name === 'process_name') processes.set(e.pid, e.args.name);
const key = (e) => `${e.pid}:${e.tid}`;
const counts = new Map();
for (const e of events)
  if (names.get(key(e)) === 'CrRendererMain') counts.set(key(e), (counts.get(key(e)) || 0) + 1);
const main = [...counts].sort((a, b) => b[1] - a[1])[0][0];

// Navigation start on the trace's clock (the page's time origin).
const navStart = events.filter((e) => /navigationStart/.test(e.name))
  .map((e) => e.ts).sort((a, b) => a - b)[0];
const end = navStart + marks.frame * 1000;

// Complete events (X) and begin/end pairs per thread, as nested spans.
const spansOf = new Map();
const open = new Map();
for (const e of [...events].sort((a, b) => a.ts - b.ts)) {
  const k = key(e);
  if (e.ph === 'X') {
    if (!spansOf.has(k)) spansOf.set(k, []);
    spansOf.get(k).push({ name: e.name, ts: e.ts, end: e.ts + (e.dur || 0), args: e.args });
  } else if (e.ph === 'B') {
    if (!open.has(k)) open.set(k, []);
    open.get(k).push(e);
  } else if (e.ph === 'E') {
    const b = open.get(k)?.pop();
    if (!b) continue;
    if (!spansOf.has(k)) spansOf.set(k, []);
    spansOf.get(k).push({ name: b.name, ts: b.ts, end: e.ts, args: b.args });
  }
}

// Self time by name within [navStart, end]: each span less its children.
function selfTimes(spans) {
  const within = spans.filter((s) => s.end > navStart && s.ts < end)
    .map((s) => ({ ...s, ts: Math.max(s.ts, navStart), end: Math.min(s.end, end) }))
    .sort((a, b) => a.ts - b.ts || b.end - a.end);
  const self = new Map();
  const stack = [];
  const close = (upTo) => {
    while (stack.length && stack[stack.length - 1].end <= upTo) {
      const s = stack.pop();
      self.set(s.name, (self.get(s.name) || 0) + (s.end - s.ts - s.children));
    }
  };
  let busy = 0, lastEnd = navStart;
  for (const s of within) {
    close(s.ts);
    const top = stack[stack.length - 1];
    if (top) {
      const inner = Math.min(s.end, top.end) - s.ts;
      top.children += inner;
      s.end = Math.min(s.end, top.end);
    } else {
      busy += s.end - Math.max(s.ts, lastEnd);
      lastEnd = Math.max(lastEnd, s.end);
    }
    stack.push({ ...s, children: 0 });
  }
  close(Infinity);
  return { self, busy };
}

const f = (us) => (us / 1000).toFixed(1).padStart(7);
console.log(`throttled ${rate}x: navigation to the first frame's read-back ${marks.frame.toFixed(0)} ms ` +
            `(the app's frame ended at ${marks.wasmFrame.toFixed(0)} ms)`);
// The phases that are the page's own: each named span's total time on the
// main thread (outermost spans only, so nested ones are not counted twice).
const phase = (test) => {
  let sum = 0, until = -Infinity;
  for (const s of spansOf.get(main).filter((x) => x.ts >= navStart && x.ts < end && test(x))
         .sort((a, b) => a.ts - b.ts)) {
    if (s.ts < until) continue;
    sum += Math.min(s.end, end) - s.ts;
    until = s.end;
  }
  return sum;
};
const spanUrl = (s) => (s.args?.data?.url || '');
console.log('phases on the main thread (ms):' +
  `\n  ${f(phase((s) => s.name === 'ParseHTML'))} parsing the HTML (with its inline script)` +
  `\n  ${f(phase((s) => s.name === 'UpdateLayoutTree' || s.name === 'Layout' || s.name === 'Paint' || s.name === 'PrePaint'))} style, layout and paint of the page` +
  `\n  ${f(phase((s) => s.name === 'v8.wasm.compileConsume'))} taking in the streamed wasm` +
  `\n  ${f(phase((s) => s.name === 'EvaluateScript' && spanUrl(s).endsWith('colouring_book.js')))} colouring_book.js: instantiating and main()` +
  `\n  ${f(phase((s) => s.name === 'wasm.CompileLazy'))} of all these, compiling wasm functions on first call` +
  `\n  ${f(phase((s) => s.name === 'FireAnimationFrame'))} animation frames (the app's first frame, with the read-back)` +
  `\n  ${f(phase((s) => s.name === 'CanvasRenderingContext2D::FinalizeFrame'))} of these, the canvas rastering what the frame drew`);
const { self, busy } = selfTimes(spansOf.get(main));
console.log(`\nrenderer main thread: busy ${f(busy)} ms of ${f(end - navStart)} ms; self time by event:`);
for (const [name, t] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 25))
  if (t >= 2000) console.log(`  ${f(t)} ms  ${name}`);

console.log('\nits longest top-level tasks (start after navigation, ms):');
const tops = spansOf.get(main).filter((s) => s.end > navStart && s.ts < end &&
                                       (s.name === 'RunTask' || s.name === 'ThreadControllerImpl::RunTask'));
for (const s of tops.sort((a, b) => (b.end - b.ts) - (a.end - a.ts)).slice(0, 12)) {
  const inner = spansOf.get(main).filter((c) => c.ts >= s.ts && c.end <= s.end && c !== s &&
                                          c.name !== 'RunTask')
    .sort((a, b) => (b.end - b.ts) - (a.end - a.ts)).slice(0, 3)
    .map((c) => `${c.name} ${((c.end - c.ts) / 1000).toFixed(1)}`);
  console.log(`  ${f(s.end - s.ts)} ms at ${f(s.ts - navStart)}: ${inner.join(', ')}`);
}

console.log('\nother threads, busy within the same time:');
const others = [];
for (const [k, spans] of spansOf) {
  if (k === main) continue;
  const { busy: b, self: s } = selfTimes(spans);
  if (b < 5000) continue;
  const topNames = [...s].sort((x, y) => y[1] - x[1]).slice(0, 3)
    .map(([n, t]) => `${n} ${(t / 1000).toFixed(1)}`);
  const pid = Number(k.split(':')[0]);
  others.push([b, `${processes.get(pid) || pid} / ${names.get(k) || k}: ${topNames.join(', ')}`]);
}
for (const [b, text] of others.sort((x, y) => y[0] - x[0])) console.log(`  ${f(b)} ms  ${text}`);
