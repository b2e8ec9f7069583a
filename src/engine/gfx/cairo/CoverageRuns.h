#pragma once
// A stroke's coverage at device resolution, run-length coded by rows: the
// pixels it leaves untouched take nothing, those it covers whole a run each,
// and only its anti-aliased edges a byte per pixel. Composited in a solid
// opaque colour, it gives what cairo's own span renderer gives for the
// stroke: whole pixels take the colour, the others mix it in by their
// coverage with the same rounding.

#include "engine/geom/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::cairo {

class CoverageRuns {
  public:
    // Codes the coverage of a box from its rows, top to bottom, stroked in
    // opaque black onto transparent ARGB32 pixels: their alpha.
    class Builder;

    CoverageRuns() = default;

    // The device pixels the coverage lies in.
    DeviceRect box() const { return {x_, y_, width_, height_}; }
    std::size_t bytes() const;

    // Composites `pixel` (opaque, premultiplied ARGB32) through the
    // coverage into the ARGB32 device pixels at `data` (`stride` bytes a
    // row), only within `clip`, which lies inside them.
    void composite(std::uint8_t* data, int stride, const DeviceRect& clip,
                   std::uint32_t pixel) const;

  private:
    struct Run {
        std::uint16_t x;      // from the box's left
        std::uint16_t length; // pixels
        std::uint32_t bytes;  // where its coverage starts; kWhole when covered whole
    };
    static constexpr std::uint32_t kWhole = 0xFFFFFFFF;

    friend class Builder;
    // Codes one row of ARGB32 pixels by their alpha.
    void codeRow(const std::uint32_t* row);

    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    std::vector<std::uint32_t> rowStarts_; // height_ + 1 indices into runs_
    std::vector<Run> runs_;
    std::vector<std::uint8_t> coverage_;
};

class CoverageRuns::Builder {
  public:
    explicit Builder(const DeviceRect& box);
    // The next `rows` rows of the box, premultiplied ARGB32 pixels, `stride`
    // bytes apart.
    void addRows(const std::uint8_t* argb, int stride, int rows);
    // The coverage of every row added (rows never added are empty).
    CoverageRuns finish();

  private:
    CoverageRuns runs_;
};

} // namespace engine::cairo
