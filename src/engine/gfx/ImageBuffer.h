#pragma once
// An owned bitmap of premultiplied ARGB32 pixels, one native-endian 32-bit
// word per pixel (cairo's native format and SDL's ARGB8888). Plain memory:
// renderers draw into it through the backend (RenderBackend.h).

#include "engine/base/Result.h"
#include "engine/geom/Color.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace engine {

// Gives a bitmap's pixels back: to the system when they were mapped from it
// (`mapped` bytes), else to the heap.
struct PixelRelease {
    std::size_t mapped = 0;
    void operator()(std::uint8_t* p) const;
};

class ImageBuffer {
  public:
    // The widest and highest bitmap the backends can draw into (cairo's
    // limit).
    static constexpr int kMaxSide = 32767;

    // Every pixel transparent. A side beyond kMaxSide, or memory that cannot
    // be had, leaves an empty buffer (0 x 0) that reads as transparent.
    ImageBuffer(int width, int height);
    ImageBuffer(ImageBuffer&&) noexcept;
    ImageBuffer& operator=(ImageBuffer&&) noexcept;

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return width_ * 4; } // bytes per row
    // nullptr when the buffer holds no pixels.
    const std::uint8_t* data() const { return pixels_.get(); }
    std::uint8_t* data() { return pixels_.get(); }

    // Names this bitmap's pixels for a backend that mirrors bitmaps in
    // memory of its own (a canvas): unique among all buffers ever made, kept
    // with the pixels when the buffer is moved, 0 when empty. A
    // mirror stays true while the pixels change only through renderers.
    std::uint64_t id() const { return id_; }

    // Every pixel transparent again, as a new buffer of the same size: the
    // pixels are named anew (id()), so no mirror of the old ones is taken
    // for them.
    void clear();
    // Rows [top, top + rows) transparent again, and where the pixels were
    // mapped from the system, their whole pages given back to it: a bitmap
    // drawn a band at a time and read as it goes holds one band's pages.
    // The pixels keep their name (id()): only for a bitmap no mirror holds.
    void clearRows(int top, int rows);

    // Un-premultiplied colour of one pixel; (0, 0, 0, 0) outside the bitmap.
    Color pixel(int x, int y) const;

    // Writes the bitmap as a PNG file; the error names the path.
    Status writePng(const std::string& path) const;

  private:
    int width_ = 0, height_ = 0;
    std::uint64_t id_ = 0;
    std::unique_ptr<std::uint8_t, PixelRelease> pixels_;
};

} // namespace engine
