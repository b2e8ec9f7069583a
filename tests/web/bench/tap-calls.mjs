// What the browser rasters for one tap's frame, call by call (a probe, not a
// test): Debian's Chromium pinned as browser-bench.mjs pins it, the phone
// profile, unthrottled. On the apple picture, an area is tapped once the
// screen stands still and once while another area's sparkle plays; every
// drawing call of the tap's frame (fill, stroke, drawImage, ...) is timed
// as what a one-pixel read-back right after it costs, repeated, less what
// the read-back costs alone. The repeats draw over the frame again, so the
// page is only measured, never compared. It prints each call with its
// target, line width and scale, then the sums by call.
//   node tests/web/bench/tap-calls.mjs      (after tools/build-web.sh)
// BENCH_CORES as browser-bench.mjs; BENCH_OUT=DIR another build's page;
// TAP_REPEATS=N the repeats of each call (40).
import path from 'node:path';
import { chromium } from 'playwright-core';
import * as h from '../harness.mjs';
import { cores, firstFrameProbe, pinnedChromium } from './browser-common.mjs';

const repeats = Number(process.env.TAP_REPEATS || 40);

// In the page before its scripts: while window.tapCalls is an array, each
// drawing call on a 2D context is timed and listed there.
const callProbe = (repeats) => {
  window.tapCalls = null;
  const protos = [CanvasRenderingContext2D.prototype, OffscreenCanvasRenderingContext2D.prototype];
  for (const proto of protos) {
    for (const name of ['fill', 'stroke', 'drawImage', 'fillRect', 'clearRect', 'putImageData']) {
      const call = proto[name];
      proto[name] = function (...args) {
        if (!window.tapCalls) return call.apply(this, args);
        const read = () => this.getImageData(0, 0, 1, 1);
        read();
        let t0 = performance.now();
        for (let k = 0; k < repeats; ++k) read();
        const readAlone = (performance.now() - t0) / repeats;
        const result = call.apply(this, args);
        read();
        t0 = performance.now();
        for (let k = 0; k < repeats; ++k) {
          call.apply(this, args);
          read();
        }
        const m = this.getTransform();
        window.tapCalls.push({
          name, screen: this.canvas === window.Module.canvas,
          ms: Math.max(0, (performance.now() - t0) / repeats - readAlone),
          width: this.lineWidth, scale: Math.sqrt(Math.abs(m.a * m.d - m.b * m.c)),
          args: args.filter((a) => typeof a === 'number').map(Math.round).join(','),
        });
        return result;
      };
    }
  }
};

const server = await h.serve(process.env.BENCH_OUT ? path.resolve(process.env.BENCH_OUT) : h.outDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: pinnedChromium(), args: ['--no-sandbox'] });
try {
  const context = await browser.newContext({ ...h.devices.phone, serviceWorkers: 'block' });
  await context.addInitScript(firstFrameProbe);
  await context.addInitScript(callProbe, repeats);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.benchFirstFrame !== undefined, null, { timeout: 60000 });
  await h.settle(page, 0, 60000);
  await h.tap(page, 'color_btn');
  await h.tap(page, 'apple_btn');
  const dev = async (name) => {
    const p = await h.probe(page, name);
    return [p.tapX, p.tapY];
  };
  const pts = { c3: await dev('c3'), c4: await dev('c4'), area: await dev('apple2_mc'),
                other: await dev('apple1_mc') };
  const tap = (pt, listed) => page.evaluate(([pt, listed]) => {
    const app = Module.web.app;
    window.tapCalls = listed ? [] : null;
    Module._web_pointer(app, 0, 0, 1, pt[0], pt[1]);
    Module._web_pointer(app, 2, 0, 1, pt[0], pt[1]);
    const painted = Module._web_frame(app, performance.now() / 1000);
    const calls = window.tapCalls;
    window.tapCalls = null;
    return { painted, calls };
  }, [pt, listed]);
  const show = (what, { painted, calls }) => {
    console.log(`\n${what}: ${painted} pixels painted`);
    const sums = new Map();
    for (const c of calls) {
      console.log(`  ${c.name.padEnd(12)} ${c.screen ? 'screen ' : 'offscreen'} ${c.ms.toFixed(3)} ms` +
                  `  width ${+c.width.toFixed(2)} scale ${c.scale.toFixed(2)} ${c.args}`);
      const s = sums.get(c.name) || { n: 0, ms: 0 };
      sums.set(c.name, { n: s.n + 1, ms: s.ms + c.ms });
    }
    const all = calls.reduce((a, c) => a + c.ms, 0);
    console.log(`  in all ${all.toFixed(2)} ms: ` +
                [...sums].map(([n, s]) => `${s.n} ${n} ${s.ms.toFixed(2)}`).join(', '));
  };
  console.log(`Chromium ${browser.version()}, phone 844x390 at density 3, ` +
              (cores === 'all' ? 'not pinned' : `pinned to cores ${cores}`) + `, ${repeats} repeats`);
  // Twice each, the second listed: the first builds what the screen keeps.
  for (let round = 0; round < 2; ++round) {
    const f0 = await h.paintedFrames(page);
    await tap(round ? pts.c3 : pts.c4, false);
    await h.settle(page, f0, 60000);
    const t = await tap(pts.area, round === 1);
    await h.settle(page, f0, 60000);
    if (round === 1) show('tap, screen still', t);
  }
  for (let round = 0; round < 2; ++round) {
    const f0 = await h.paintedFrames(page);
    await tap(round ? pts.c4 : pts.c3, false);
    await h.settle(page, f0, 60000);
    const f1 = await h.paintedFrames(page);
    await tap(pts.other, false);
    await page.waitForFunction((n) => Module.web.stats.paintedFrames >= n, f1 + 3, { polling: 'raf' });
    const t = await tap(pts.area, round === 1);
    await h.settle(page, f0, 60000);
    if (round === 1) show('tap while another area\'s sparkle plays', t);
  }
  await context.close();
} finally {
  await browser.close();
  server.close();
}
