#pragma once
// Owning handles for cairo's reference-counted objects, and a guard for its
// drawing state. Internal to the cairo backend.

#include <cairo.h>
#include <memory>
#include <pixman.h>

namespace engine::cairo {

struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct PatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};

struct PixmanImageDeleter {
    void operator()(pixman_image_t* i) const { pixman_image_unref(i); }
};
struct RectangleListDeleter {
    void operator()(cairo_rectangle_list_t* l) const { cairo_rectangle_list_destroy(l); }
};

using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternDeleter>;
// pixman draws bitmaps onto bitmaps for the backend where a path would only
// add work.
using PixmanImagePtr = std::unique_ptr<pixman_image_t, PixmanImageDeleter>;
using RectangleListPtr = std::unique_ptr<cairo_rectangle_list_t, RectangleListDeleter>;

// cairo_save on construction, cairo_restore on destruction, so every early
// return leaves the context's state (matrix, operator, source) as it was.
class SavedState {
  public:
    explicit SavedState(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    ~SavedState() { cairo_restore(cr_); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

  private:
    cairo_t* cr_;
};

} // namespace engine::cairo
