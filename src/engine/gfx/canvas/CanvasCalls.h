#pragma once
// The browser side of the canvas backend (canvas.js), as C functions.
// Canvases are named by handles; 0 is the page's visible canvas.

#include <cstdint>

extern "C" {
int cb_new_canvas(int width, int height);
void cb_release(int handle);
void cb_fill(int handle, double version, const std::uint8_t* verbs, int verbCount,
             const double* points, double a, double b, double c, double d, double e, double f,
             const double* paint, int evenOdd);
void cb_stroke(int handle, double version, const std::uint8_t* verbs, int verbCount,
               const double* points, double a, double b, double c, double d, double e, double f,
               const double* paint, double width, int cap, int join, double miterLimit);
void cb_push_clip(int handle, double x, double y, double w, double h);
void cb_pop_clip(int handle);
void cb_clear(int handle, double x, double y, double w, double h, std::uint32_t rgba);
void cb_upload(int handle, const std::uint8_t* data, int stride, int x, int y, int w, int h);
void cb_read(int handle, std::uint8_t* data, int stride, int x, int y, int w, int h);
void cb_draw_canvas(int handle, int source, int x, int y);
// The source canvas's rectangle (sx, sy, w, h) composited at (dx, dy), under
// the clip.
void cb_draw_canvas_part(int handle, int source, int sx, int sy, int w, int h, int dx, int dy);
// The source canvas composited at (dx, dy) onto `count` disjoint canvas
// rectangles (x, y, w, h each at `rects`), under the clip, in one draw.
void cb_draw_canvas_within(int handle, int source, int dx, int dy, const int* rects, int count);
void cb_draw_scaled(int handle, int source, int width, int height);
// The whole source canvas drawn under the transform, resampled bilinearly,
// over what is there and under the clip.
void cb_draw_form(int handle, int source, double a, double b, double c, double d, double e,
                  double f);
std::uint32_t cb_pixel(int handle, int x, int y);
}
