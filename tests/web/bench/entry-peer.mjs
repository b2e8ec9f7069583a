// The first paint after entering each of the 42 pictures beside Chromium's
// draw of the same screen, both on one pinned core in one run: the native
// entry_tour times the app's first paint of each picture (entered from its
// menu page, which stood idle first) and writes each screen as one SVG
// document; Chromium (Debian's, software raster) then draws each document
// onto a canvas of the same size, timed from drawImage to a one-pixel
// read-back, the document already parsed. Prints each screen's pair, and
// the ratio's geometric mean and worst.
//
//   cmake --build build --target entry_tour
//   node tests/web/bench/entry-peer.mjs [WxH]        (2732x2048 by default)
//
// BENCH_CORE picks the core (5 by default), BENCH_ROUNDS the rounds (the
// fastest of them counts, on both sides; 5 by default), ENTRY_TOUR the
// program (build/entry_tour of this checkout), CHROMIUM the browser
// (/usr/bin/chromium); ENTRY_PEER_PNG=FILE keeps Chromium's draw of the
// first screen, to look at. The test command does not run it.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../../..');
const size = process.argv[2] || '2732x2048';
const [width, height] = size.split('x').map(Number);
const core = process.env.BENCH_CORE || '5';
const rounds = Number(process.env.BENCH_ROUNDS || 5);
const tour = process.env.ENTRY_TOUR || path.join(root, 'build/entry_tour');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'entry-peer-'));

// Ours first, on the same core.
const ours = new Map();
const report = execFileSync('taskset', ['-c', core, tour, size, '--rounds', String(rounds),
                                        '--svg', scratch], { encoding: 'utf8' });
for (const line of report.split('\n')) {
  const m = /^(\S+) entry_ms ([\d.]+) standing_ms ([\d.]+)/.exec(line);
  if (m) ours.set(m[1], { entry: Number(m[2]), standing: Number(m[3]) });
}
if (ours.size === 0) throw new Error(`entry_tour printed no screens:\n${report}`);

// Chromium's fastest draw of the screen's document onto the canvas, from
// drawImage to a one-pixel read-back; a fresh image each round, so nothing
// rasterised before is reused.
async function chromiumDraw(page, label, rounds) {
  const svg = fs.readFileSync(path.join(scratch, `${label}.svg`), 'utf8');
  return page.evaluate(async ({ svg, rounds }) => {
    const ctx = document.getElementById('c').getContext('2d');
    let best = Infinity;
    for (let r = 0; r < rounds; ++r) {
      const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
      const img = new Image();
      img.src = url;
      await img.decode();
      ctx.getImageData(0, 0, 1, 1);
      const start = performance.now();
      ctx.drawImage(img, 0, 0);
      ctx.getImageData(0, 0, 1, 1);
      best = Math.min(best, performance.now() - start);
      URL.revokeObjectURL(url);
    }
    return best;
  }, { svg, rounds });
}

// playwright-core starts the executable with its own arguments first, so
// the pinning goes in a wrapper that hands them all on.
const wrapper = path.join(scratch, 'chromium');
fs.writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${core} ${process.env.CHROMIUM || '/usr/bin/chromium'} "$@"\n`,
                 { mode: 0o755 });
const browser = await chromium.launch({
  executablePath: wrapper,
  args: ['--no-sandbox', '--disable-gpu', '--disable-gpu-compositing',
         '--disable-accelerated-2d-canvas'],
});
const theirs = new Map();
try {
  const page = await browser.newPage();
  await page.setContent(`<canvas id="c" width="${width}" height="${height}"></canvas>`);
  // A pass over every screen first, so the browser's first draws (its code
  // paths warming up) count for neither side.
  for (const label of ours.keys()) await chromiumDraw(page, label, 1);
  for (const label of ours.keys()) theirs.set(label, await chromiumDraw(page, label, rounds));
  if (process.env.ENTRY_PEER_PNG) {
    const label = [...ours.keys()][0];
    const svg = fs.readFileSync(path.join(scratch, `${label}.svg`), 'utf8');
    const png = await page.evaluate(async (svg) => {
      const c = document.getElementById('c');
      const img = new Image();
      img.src = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
      await img.decode();
      c.getContext('2d').drawImage(img, 0, 0);
      return c.toDataURL('image/png');
    }, svg);
    fs.writeFileSync(process.env.ENTRY_PEER_PNG, Buffer.from(png.split(',')[1], 'base64'));
  }
} finally {
  await browser.close();
}

console.log(`${size}, core ${core}, fastest of ${rounds} rounds; Chromium ${browser.version()} ` +
            'software raster');
console.log('screen      ours_ms  chromium_ms  ratio  (standing_ms)');
let logRatio = 0, logOurs = 0, logTheirs = 0, worst = { ratio: 0 };
for (const [label, o] of ours) {
  const t = theirs.get(label);
  const ratio = o.entry / t;
  logRatio += Math.log(ratio);
  logOurs += Math.log(o.entry);
  logTheirs += Math.log(t);
  if (ratio > worst.ratio) worst = { label, ratio };
  console.log(`${label.padEnd(10)} ${o.entry.toFixed(2).padStart(8)} ${t.toFixed(2).padStart(12)} ` +
              `${ratio.toFixed(3).padStart(6)}  (${o.standing.toFixed(2)})`);
}
const n = ours.size;
console.log(`geomean: ours ${Math.exp(logOurs / n).toFixed(2)} ms, Chromium ` +
            `${Math.exp(logTheirs / n).toFixed(2)} ms, ratio ${Math.exp(logRatio / n).toFixed(3)}; ` +
            `worst ratio ${worst.ratio.toFixed(3)} (${worst.label})`);
fs.rmSync(scratch, { recursive: true, force: true });
