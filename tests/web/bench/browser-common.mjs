// What the browser benchmarks share: Debian's Chromium pinned to a few
// cores, and the probe that times the app's first painted frame.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// BENCH_CORES=2,3 pins to those cores; BENCH_CORES=all does not pin.
export const cores = process.env.BENCH_CORES || '0,1';

// playwright-core starts the executable with its own arguments first, so
// the pinning goes in a wrapper that hands them all on.
export function pinnedChromium() {
  const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
  if (cores === 'all') return chromiumPath;
  const wrapper = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'browser-bench-')), 'chromium');
  fs.writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${cores} ${chromiumPath} "$@"\n`,
                   { mode: 0o755 });
  return wrapper;
}

// In the page before its scripts: after the animation frame that painted
// the app's first frame, one pixel read back, and the time then.
export const firstFrameProbe = () => {
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    cb(t);
    const web = window.Module && window.Module.web;
    if (window.benchFirstFrame === undefined && web && web.stats.paintedFrames > 0) {
      Module.canvas.getContext('2d').getImageData(0, 0, 1, 1);
      window.benchFirstFrame = performance.now();
      window.benchFirstWasmFrame = web.stats.firstPaintAt;
    }
  });
};
