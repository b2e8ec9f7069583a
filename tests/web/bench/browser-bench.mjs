// The browser app on a slow phone (a benchmark, not a test): Debian's
// Chromium pinned to two cores (taskset), the phone profile (844x390 at
// density 3), its main thread slowed 4x by the DevTools protocol's CPU
// throttling, and the same again unthrottled. It prints
//   - the first painted frame: navigation to the app's first frame read
//     back from the canvas (a one-pixel read makes the browser raster what
//     the frame drew), median of a few fresh loads;
//   - a stroke move and its frame on the drawing board, with the segment's
//     end read back, on a new board and with 10,000 segments drawn;
//   - a tap to its painted frame, read back at the tap: an area filled on a
//     picture screen standing still, and one tapped while the colour's
//     swatch still lifts.
//   node tests/web/bench/browser-bench.mjs      (after tools/build-web.sh)
// BENCH_CORES=2,3 pins to other cores; BENCH_CORES=all does not pin.
// BENCH_RATES=4 runs only the throttled pass; BENCH_LOADS=N the fresh loads;
// BENCH_OUT=DIR serves another build's page (an older one, to compare).
import path from 'node:path';
import { chromium } from 'playwright-core';
import * as h from '../harness.mjs';
import { cores, firstFrameProbe, pinnedChromium } from './browser-common.mjs';

const rates = (process.env.BENCH_RATES || '4,1').split(',').map(Number);
const loads = Number(process.env.BENCH_LOADS || 5);

const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  return { median: at(0.5), p90: at(0.9), min: s[0], n: s.length };
};
const ms = (v) => v.toFixed(v < 10 ? 2 : 1);
const line = (what, xs) => {
  const s = stats(xs);
  return `${what}: median ${ms(s.median)} ms, p90 ${ms(s.p90)} ms, min ${ms(s.min)} ms (n=${s.n})`;
};

async function phonePage(browser, url, rate) {
  const context = await browser.newContext({ ...h.devices.phone, serviceWorkers: 'block' });
  await context.addInitScript(firstFrameProbe);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await page.goto(url);
  await page.waitForFunction(() => window.benchFirstFrame !== undefined, null, { timeout: 60000 });
  return { context, page };
}

async function firstFrames(browser, url, rate) {
  const painted = [], wasm = [];
  for (let i = 0; i < loads; ++i) {
    const { context, page } = await phonePage(browser, url, rate);
    const t = await page.evaluate(() => [window.benchFirstFrame, window.benchFirstWasmFrame]);
    painted.push(t[0]);
    wasm.push(t[1]);
    await context.close();
  }
  return { painted, wasm };
}

// Moves along a zigzag in short steps, as a finger draws, each with its
// frame and the segment's end read back.
async function strokeMoves(page) {
  const m = await h.probe(page, 'reset_mc');
  return page.evaluate(({ scale, ox, oy }) => {
    const app = Module.web.app;
    const ctx = Module.canvas.getContext('2d');
    const dev = (sx, sy) => [sx * scale + ox, sy * scale + oy];
    // 3 stage units a step, rows 12 apart across the board.
    const at = (i) => {
      const perRow = 110, row = Math.floor(i / perRow) % 25, k = i % perRow;
      const x = row % 2 ? 460 - 3 * k : 130 + 3 * k;
      return dev(x, 60 + 12 * row + 4 * Math.sin(k / 3));
    };
    // measure.mjs's moves: long jumps across the board.
    const jump = (i) => dev(120 + (i * 7) % 380, 30 + ((i * 13) % 340));
    const now = () => performance.now() / 1000;
    const painted = [];
    const timed = (from, count, at) => {
      const times = [];
      for (let i = from; i < from + count; ++i) {
        const p = at(i);
        const t0 = performance.now();
        Module._web_pointer(app, 1, 0, 1, p[0], p[1]);
        painted.push(Module._web_frame(app, now()));
        ctx.getImageData(Math.floor(p[0]), Math.floor(p[1]), 1, 1);
        times.push(performance.now() - t0);
      }
      return times;
    };
    let p = at(0);
    Module._web_pointer(app, 0, 0, 1, p[0], p[1]);
    Module._web_frame(app, now());
    const fresh = timed(1, 200, at);
    let i = 201;
    for (; i < 10000; ++i) {
      p = at(i);
      Module._web_pointer(app, 1, 0, 1, p[0], p[1]);
      if (i % 500 === 0) Module._web_frame(app, now());
    }
    Module._web_frame(app, now());
    const drawn = timed(i, 200, at);
    i += 200;
    const long = timed(i, 200, jump);
    i += 200;
    p = jump(i);
    Module._web_pointer(app, 2, 0, 1, p[0], p[1]);
    Module._web_frame(app, now());
    return { fresh, drawn, long, painted: { short: painted.slice(0, 400), long: painted.slice(400) } };
  }, { scale: m.scale, ox: m.offsetX, oy: m.offsetY });
}

// One tap (press, release, the frame, the pixel under it read back), timed,
// with its parts: the input, the frame's drawing calls, and the read-back,
// which waits for the browser to raster what they drew.
const timedTap = (page, p) => page.evaluate((pt) => {
  const app = Module.web.app;
  const t0 = performance.now();
  Module._web_pointer(app, 0, 0, 1, pt[0], pt[1]);
  Module._web_pointer(app, 2, 0, 1, pt[0], pt[1]);
  const t1 = performance.now();
  const painted = Module._web_frame(app, t1 / 1000);
  const t2 = performance.now();
  Module.canvas.getContext('2d').getImageData(Math.floor(pt[0]), Math.floor(pt[1]), 1, 1);
  const t3 = performance.now();
  return [t3 - t0, painted, [t1 - t0, t2 - t1, t3 - t2]];
}, p);

// Area fills on the apple picture, alternating two colours: each swatch
// tapped untimed; then the area tapped at once (the swatch still lifting),
// or once the screen stands still; and a second area tapped while the
// sparkle of a fill just before still plays.
async function taps(page, count) {
  const dev = async (name) => {
    const p = await h.probe(page, name);
    return [p.tapX, p.tapY];
  };
  const pts = { c3: await dev('c3'), c4: await dev('c4'), area: await dev('apple2_mc'),
                other: await dev('apple1_mc') };
  const still = [], lifting = [], sparkling = [], painted = { still: [], lifting: [], sparkling: [] };
  const parts = { still: [], lifting: [], sparkling: [] };
  let fills = 0;
  for (let i = 0; i < count; ++i) {
    for (const [kind, list] of [['lifting', lifting], ['still', still], ['sparkling', sparkling]]) {
      const f0 = await h.paintedFrames(page);
      await timedTap(page, ++fills % 2 ? pts.c3 : pts.c4);
      if (kind !== 'lifting') await h.settle(page, f0, 60000);
      if (kind === 'sparkling') {
        const f1 = await h.paintedFrames(page);
        await timedTap(page, pts.other);
        await page.waitForFunction((n) => Module.web.stats.paintedFrames >= n, f1 + 3,
                                   { polling: 'raf' });
      }
      const [t, px, split] = await timedTap(page, pts.area);
      if (!px) throw new Error('a tap on the area painted nothing');
      list.push(t);
      painted[kind].push(px);
      parts[kind].push(split);
      await h.settle(page, f0, 60000);
    }
  }
  return { still, lifting, sparkling, painted, parts };
}

const server = await h.serve(process.env.BENCH_OUT ? path.resolve(process.env.BENCH_OUT) : h.outDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: pinnedChromium(),
  args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
});
try {
  console.log(`${process.env.BENCH_OUT || h.outDir}: Chromium ${browser.version()}, phone 844x390 at density 3, ` +
              (cores === 'all' ? 'not pinned' : `pinned to cores ${cores} (taskset)`));
  for (const rate of rates) {
    const label = rate === 1 ? 'unthrottled' : `CPU throttled ${rate}x`;
    console.log(`\n${label}`);
    const first = await firstFrames(browser, url, rate);
    console.log(line('  first painted frame (navigation to the read-back)', first.painted));
    console.log(line('  first frame painted by the app (its end, no read-back)', first.wasm));

    const { context, page } = await phonePage(browser, url, rate);
    await h.settle(page, 0, 60000);
    await h.tap(page, 'draw_btn');
    const moves = await strokeMoves(page);
    console.log(line('  stroke move and its frame, new board', moves.fresh));
    console.log(line('  stroke move and its frame, 10,000 segments drawn', moves.drawn));
    console.log(line('  stroke move and its frame, long jumps across the board', moves.long));
    for (const [kind, px] of Object.entries(moves.painted))
      console.log(`    (pixels painted a ${kind} move: median ${stats(px).median}, p90 ${stats(px).p90})`);
    await h.tap(page, 'home_mc');
    await h.tap(page, 'color_btn');
    await h.tap(page, 'apple_btn');
    const t = await taps(page, 12);
    console.log(line('  tap to painted frame, area fill, screen still', t.still));
    console.log(line('  tap to painted frame, area fill, swatch lifting', t.lifting));
    console.log(line('  tap to painted frame, area fill, another\'s sparkle playing', t.sparkling));
    for (const [kind, px] of Object.entries(t.painted)) {
      const part = (i) => ms(stats(t.parts[kind].map((s) => s[i])).median);
      console.log(`    (pixels painted a tap, ${kind}: median ${stats(px).median}, p90 ${stats(px).p90}; ` +
                  `median ms of input ${part(0)}, frame ${part(1)}, read-back ${part(2)})`);
    }
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
