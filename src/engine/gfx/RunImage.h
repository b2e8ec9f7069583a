#pragma once
// A bitmap kept as runs along its rows: a run of pixels of one value is
// held as that value alone, the pixels between such runs as they are. A
// screen's standing chrome (a paper of one colour, a background that
// changes only from row to row, trays and frames) takes about a twentieth
// of its bitmap's bytes so, and copying it out costs no more than copying
// the bitmap. Built once, then only read: renderers on several threads may
// draw from one at once (Renderer::drawRunsWithin).

#include "engine/geom/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class RunImage {
  public:
    // Runs at least this long are kept as their value: shorter ones cost
    // more as runs than as pixels.
    static constexpr int kMinRun = 8;

    RunImage() = default;
    // No rows yet, each `width` pixels wide.
    explicit RunImage(int width) : width_(width > 0 ? width : 0) {}

    // Appends `rows` rows of 32-bit pixels (premultiplied ARGB32, as an
    // ImageBuffer holds them), `stride` bytes apart, below those it holds.
    void appendRows(const std::uint8_t* data, std::ptrdiff_t stride, int rows);
    // Gives back the room kept for more rows, once all are in.
    void shrink();

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // The bytes it holds.
    std::size_t bytes() const;

    // How the pixels of a box go onto the target: replacing what is there,
    // or composited over it (premultiplied OVER, rounded as pixman rounds
    // it, so the result is the bitmap's to the bit).
    enum class Op { Copy, Over };
    // Puts the pixels of `box` (in the image's own pixels, inside it) onto
    // `out`, which points at where box's top left pixel goes, `outStride`
    // pixels a row.
    void drawTo(const DeviceRect& box, std::uint32_t* out, std::ptrdiff_t outStride,
                Op op = Op::Copy) const;
    // One pixel as stored; 0 outside the image.
    std::uint32_t pixel(int x, int y) const;

  private:
    // Pixels from the end of the row's span before it up to `end`: all
    // `value`, or when `end` has kKept set, the pixels from pixels_[value].
    struct Span {
        std::uint32_t end;
        std::uint32_t value;
    };
    static constexpr std::uint32_t kKept = 0x80000000u;
    // Puts pixels [from, to) of row y onto out.
    template <Op op> void drawRow(int y, int from, int to, std::uint32_t* out) const;

    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> rowStart_{0}; // each row's first span, and one past the last
    std::vector<Span> spans_;
    std::vector<std::uint32_t> pixels_;
};

} // namespace engine
