// The canvas backend's browser side (an Emscripten --js-library): every
// drawing call of CanvasRenderer lands on a 2D context here. Canvases are
// named by small integer handles; 0 is the page's visible canvas
// (Module.canvas). Paths become Path2D objects once, cached on their
// version; paints arrive as a few doubles in wasm memory.

var LibraryCanvasBackend = {
  $CB: {
    targets: [null],
    // Two generations of Path2D by path version: a path not drawn during a
    // whole generation is dropped when the next one fills up.
    paths: null,
    oldPaths: null,
    pathLimit: 8192,
    colours: null,
    caps: ['butt', 'round', 'square'],
    joins: ['miter', 'round', 'bevel'],
    // Released canvases kept for reuse (cb_new_canvas): up to spareCount,
    // each of at most sparePixels.
    spare: [],
    spareCount: 8,
    sparePixels: 1 << 20,

    ctx: function (h) {
      if (h === 0 && !CB.targets[0]) {
        // The painter reads the stage's edge lines back from the screen for
        // the bars on every repaint that reaches them: a canvas kept in
        // memory answers that without stalling on a GPU, and draws its
        // paths as the off-screen canvases do, the same pixels a full
        // repaint gives.
        CB.targets[0] = Module.canvas.getContext('2d', { alpha: false, willReadFrequently: true });
      }
      return CB.targets[h];
    },
    colour: function (rgba) {
      var s = CB.colours.get(rgba);
      if (s === undefined) {
        s = 'rgba(' + ((rgba >>> 24) & 255) + ',' + ((rgba >>> 16) & 255) + ',' +
            ((rgba >>> 8) & 255) + ',' + (rgba & 255) / 255 + ')';
        if (CB.colours.size > 4096) CB.colours.clear();
        CB.colours.set(rgba, s);
      }
      return s;
    },
    path: function (version, verbs, count, points) {
      var p = CB.paths.get(version);
      if (p) return p;
      p = CB.oldPaths.get(version);
      if (!p) {
        p = new Path2D();
        var k = points >> 3;
        for (var i = 0; i < count; ++i) {
          switch (HEAPU8[verbs + i]) {
          case 0: p.moveTo(HEAPF64[k], HEAPF64[k + 1]); k += 2; break;
          case 1: p.lineTo(HEAPF64[k], HEAPF64[k + 1]); k += 2; break;
          case 2:
            p.bezierCurveTo(HEAPF64[k], HEAPF64[k + 1], HEAPF64[k + 2], HEAPF64[k + 3],
                            HEAPF64[k + 4], HEAPF64[k + 5]);
            k += 6;
            break;
          default: p.closePath(); break;
          }
        }
      }
      if (CB.paths.size >= CB.pathLimit) {
        CB.oldPaths = CB.paths;
        CB.paths = new Map();
      }
      CB.paths.set(version, p);
      return p;
    },
    // The paint at `at` (doubles): [1, rgba] a colour; [2 | 3, inverse
    // gradient transform (6), linear x0 y0 x1 y1 | radial cx cy fx fy r,
    // stop count, (offset, rgba)...] a gradient. Returns [style, matrix or
    // null]: a gradient's path is drawn through the matrix.
    paint: function (ctx, at) {
      var k = at >> 3;
      var kind = HEAPF64[k];
      if (kind === 1) return [CB.colour(HEAPF64[k + 1] >>> 0), null];
      var m = { a: HEAPF64[k + 1], b: HEAPF64[k + 2], c: HEAPF64[k + 3], d: HEAPF64[k + 4],
                e: HEAPF64[k + 5], f: HEAPF64[k + 6] };
      var g;
      k += 7;
      if (kind === 2) {
        g = ctx.createLinearGradient(HEAPF64[k], HEAPF64[k + 1], HEAPF64[k + 2], HEAPF64[k + 3]);
        k += 4;
      } else {
        g = ctx.createRadialGradient(HEAPF64[k + 2], HEAPF64[k + 3], 0, HEAPF64[k], HEAPF64[k + 1],
                                     HEAPF64[k + 4]);
        k += 5;
      }
      var stops = HEAPF64[k++];
      for (var i = 0; i < stops; ++i, k += 2)
        g.addColorStop(Math.min(1, Math.max(0, HEAPF64[k])), CB.colour(HEAPF64[k + 1] >>> 0));
      return [g, m];
    },
    shape: function (version, verbs, count, points, m) {
      var p = CB.path(version, verbs, count, points);
      if (!m) return p;
      var q = new Path2D();
      q.addPath(p, m);
      return q;
    },
  },

  // Library objects are written out as literals, so the maps are made here.
  $CB__postset: 'CB.paths = new Map(); CB.oldPaths = new Map(); CB.colours = new Map();',

  cb_new_canvas__deps: ['$CB'],
  cb_new_canvas: function (w, h) {
    // A released canvas of the size is taken again, cleared and with its
    // state reset: making a canvas and its context costs more than
    // drawing a small bitmap (a swatch sampled, a tap's strip).
    var ctx = null;
    for (var i = CB.spare.length - 1; i >= 0; --i) {
      var c = CB.spare[i].canvas;
      if (c.width === w && c.height === h) {
        ctx = CB.spare.splice(i, 1)[0];
        if (ctx.reset) ctx.reset();
        else c.width = w;
        break;
      }
    }
    if (!ctx) {
      var canvas = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(w, h)
                                                         : document.createElement('canvas');
      canvas.width = w;
      canvas.height = h;
      ctx = canvas.getContext('2d', { willReadFrequently: true });
    }
    var handle = CB.targets.indexOf(undefined, 1);
    if (handle < 0) handle = CB.targets.push(ctx) - 1;
    else CB.targets[handle] = ctx;
    return handle;
  },
  cb_release__deps: ['$CB'],
  cb_release: function (h) {
    if (h <= 0) return;
    // Small canvases are kept for the next of their size, a few at most.
    var ctx = CB.targets[h];
    if (ctx && ctx.canvas.width * ctx.canvas.height <= CB.sparePixels) {
      CB.spare.push(ctx);
      if (CB.spare.length > CB.spareCount) CB.spare.shift();
    }
    CB.targets[h] = undefined;
  },
  cb_fill__deps: ['$CB'],
  cb_fill: function (h, version, verbs, count, points, a, b, c, d, e, f, paint, evenOdd) {
    var ctx = CB.ctx(h);
    var p = CB.paint(ctx, paint);
    ctx.setTransform(a, b, c, d, e, f);
    ctx.fillStyle = p[0];
    ctx.fill(CB.shape(version, verbs, count, points, p[1]), evenOdd ? 'evenodd' : 'nonzero');
  },
  cb_stroke__deps: ['$CB'],
  cb_stroke: function (h, version, verbs, count, points, a, b, c, d, e, f, paint, width, cap, join,
                       miter) {
    var ctx = CB.ctx(h);
    var p = CB.paint(ctx, paint);
    ctx.setTransform(a, b, c, d, e, f);
    ctx.strokeStyle = p[0];
    ctx.lineWidth = width;
    ctx.lineCap = CB.caps[cap];
    ctx.lineJoin = CB.joins[join];
    ctx.miterLimit = miter;
    ctx.stroke(CB.shape(version, verbs, count, points, p[1]));
  },
  cb_push_clip__deps: ['$CB'],
  cb_push_clip: function (h, x, y, w, hh) {
    var ctx = CB.ctx(h);
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.beginPath();
    ctx.rect(x, y, w, hh);
    ctx.clip();
  },
  cb_pop_clip__deps: ['$CB'],
  cb_pop_clip: function (h) {
    CB.ctx(h).restore();
  },
  cb_clear__deps: ['$CB'],
  cb_clear: function (h, x, y, w, hh, rgba) {
    var ctx = CB.ctx(h);
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    if ((rgba & 255) !== 255) ctx.clearRect(x, y, w, hh);
    ctx.fillStyle = CB.colour(rgba >>> 0);
    ctx.fillRect(x, y, w, hh);
    ctx.restore();
  },
  // Premultiplied ARGB32 words (bytes B G R A) at `data` into the canvas's
  // rectangle, replacing it. An opaque word only swaps its red and blue
  // bytes (a word at a time: most pixels are opaque); a translucent one is
  // un-premultiplied.
  cb_upload__deps: ['cb_put'],
  cb_upload: function (h, data, stride, x, y, w, hh) {
    _cb_put(h, data, stride, x, y, w, hh, x, y);
  },
  // The same from the bitmap's rectangle at (sx, sy) onto the canvas at
  // (dx, dy).
  cb_put__deps: ['$CB'],
  cb_put: function (h, data, stride, sx, sy, w, hh, dx, dy) {
    if (w <= 0 || hh <= 0) return;
    var img = new ImageData(w, hh);
    var out = img.data;
    var out32 = new Uint32Array(out.buffer);
    for (var row = 0; row < hh; ++row) {
      var from = data + (sy + row) * stride + sx * 4, to = row * w * 4;
      var at = from >> 2, end = at + w, k = to >> 2;
      for (; at < end; ++at, ++k, from += 4, to += 4) {
        var v = HEAPU32[at];
        if (v >= 0xFF000000) {
          out32[k] = (v & 0xFF00FF00) | ((v >>> 16) & 0xFF) | ((v & 0xFF) << 16);
          continue;
        }
        var al = v >>> 24;
        if (al === 0) continue;
        out[to] = Math.min(255, (HEAPU8[from + 2] * 255 + (al >> 1)) / al);
        out[to + 1] = Math.min(255, (HEAPU8[from + 1] * 255 + (al >> 1)) / al);
        out[to + 2] = Math.min(255, (HEAPU8[from] * 255 + (al >> 1)) / al);
        out[to + 3] = al;
      }
    }
    CB.ctx(h).putImageData(img, dx, dy);
  },
  // The canvas's rectangle into premultiplied ARGB32 words at `data`; an
  // opaque pixel a word at a time, as cb_upload.
  cb_read__deps: ['$CB'],
  cb_read: function (h, data, stride, x, y, w, hh) {
    if (w <= 0 || hh <= 0) return;
    var src = CB.ctx(h).getImageData(x, y, w, hh).data;
    var src32 = new Uint32Array(src.buffer, src.byteOffset, w * hh);
    for (var row = 0; row < hh; ++row) {
      var to = data + (y + row) * stride + x * 4, from = row * w * 4;
      var at = to >> 2, end = at + w, k = from >> 2;
      for (; at < end; ++at, ++k, from += 4, to += 4) {
        var v = src32[k];
        if (v >= 0xFF000000) {
          HEAPU32[at] = (v & 0xFF00FF00) | ((v >>> 16) & 0xFF) | ((v & 0xFF) << 16);
          continue;
        }
        var al = src[from + 3];
        HEAPU8[to] = (src[from + 2] * al + 127) / 255;
        HEAPU8[to + 1] = (src[from + 1] * al + 127) / 255;
        HEAPU8[to + 2] = (src[from] * al + 127) / 255;
        HEAPU8[to + 3] = al;
      }
    }
  },
  cb_draw_canvas__deps: ['$CB'],
  cb_draw_canvas: function (h, source, x, y) {
    var ctx = CB.ctx(h);
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(CB.ctx(source).canvas, x, y);
    ctx.restore();
  },
  cb_draw_canvas_part__deps: ['$CB'],
  cb_draw_canvas_part: function (h, source, sx, sy, w, hh, dx, dy) {
    var ctx = CB.ctx(h);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(CB.ctx(source).canvas, sx, sy, w, hh, dx, dy, w, hh);
  },
  // One draw of the source over the bounds of the rectangles, clipped to
  // them: whole canvas pixels, so every pixel is the one a draw of its own
  // rectangle gives.
  cb_draw_canvas_within__deps: ['$CB'],
  cb_draw_canvas_within: function (h, source, dx, dy, rects, count) {
    var ctx = CB.ctx(h);
    var k = rects >> 2;
    var l = Infinity, t = Infinity, r = -Infinity, b = -Infinity;
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.beginPath();
    for (var i = 0; i < count; ++i, k += 4) {
      var x = HEAP32[k], y = HEAP32[k + 1], w = HEAP32[k + 2], hh = HEAP32[k + 3];
      ctx.rect(x, y, w, hh);
      l = Math.min(l, x);
      t = Math.min(t, y);
      r = Math.max(r, x + w);
      b = Math.max(b, y + hh);
    }
    ctx.clip();
    ctx.drawImage(CB.ctx(source).canvas, l - dx, t - dy, r - l, b - t, l, t, r - l, b - t);
    ctx.restore();
  },
  cb_draw_scaled__deps: ['$CB'],
  cb_draw_scaled: function (h, source, w, hh) {
    var ctx = CB.ctx(h);
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    ctx.drawImage(CB.ctx(source).canvas, 0, 0, w, hh);
    ctx.restore();
  },
  // Bilinear, as the native backend resamples a prepared form: 'low' is
  // the one smoothing quality without mipmaps or a wider filter.
  cb_draw_form__deps: ['$CB'],
  cb_draw_form: function (h, source, a, b, c, d, e, f) {
    var ctx = CB.ctx(h);
    ctx.save();
    ctx.setTransform(a, b, c, d, e, f);
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'low';
    ctx.drawImage(CB.ctx(source).canvas, 0, 0);
    ctx.restore();
  },
  // One pixel, un-premultiplied, as 0xRRGGBBAA.
  cb_pixel__deps: ['$CB'],
  cb_pixel: function (h, x, y) {
    var d = CB.ctx(h).getImageData(x, y, 1, 1).data;
    return ((d[0] << 24) | (d[1] << 16) | (d[2] << 8) | d[3]) >>> 0;
  },
};

autoAddDeps(LibraryCanvasBackend, '$CB');
mergeInto(LibraryManager.library, LibraryCanvasBackend);
