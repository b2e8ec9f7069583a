/*
 * Codes rows of ARGB32 pixels as runs by their alpha, then paints a solid colour back through
 * those runs. A Builder is given the box, fed its rows top to bottom, and hands over the finished
 * coverage once. The runs of row r lie between entries r and r + 1 of rowStarts_, so compositing
 * goes straight to the rows inside the clip. Untouched pixels have no run, long opaque stretches a
 * run without bytes, and the rest a run pointing into coverage_.
 */
#include "engine/gfx/cairo/CoverageRuns.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine::cairo {

namespace {

// Whole pixels shorter than this stay in the byte run around them: a run
// of its own costs more than the bytes.
constexpr int kShortestWholeRun = 8;

inline std::uint8_t alphaOf(std::uint32_t pixel) {
    return std::uint8_t(pixel >> 24);
}

// Counts the opaque pixels from x to the first that is not, or to the row's end; 0 when the pixel
// at x is not opaque.
int wholeFrom(const std::uint32_t* row, int x, int width) {
    int end = x;
    while (end < width && alphaOf(row[end]) == 0xFF)
        ++end;
    return end - x;
}

// a * b / 255, rounded as cairo and pixman round it.
inline std::uint32_t mul255(std::uint32_t a, std::uint32_t b) {
    // Divides without a division: for 255 * 128, t is 32768 and (32768 + 128) >> 8 gives 128.
    const std::uint32_t t = a * b + 0x80;
    return (t + (t >> 8)) >> 8;
}

// The colour mixed over the pixel by coverage `a`, each channel
// colour * a + pixel * (255 - a), saturated, as cairo's span renderer mixes
// an opaque colour.
inline std::uint32_t mix(std::uint32_t colour, std::uint32_t a, std::uint32_t pixel) {
    // Opaque black over white at coverage 64 keeps alpha at 64 + 191 = 255 and leaves 191 in the
    // other channels: 0xFFBFBFBF.
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t c =
            mul255((colour >> shift) & 0xFF, a) + mul255((pixel >> shift) & 0xFF, 255 - a);
        out |= std::min<std::uint32_t>(c, 0xFF) << shift;
    }
    return out;
}

} // namespace

CoverageRuns::Builder::Builder(const DeviceRect& box) {
    runs_.x_ = box.x;
    runs_.y_ = box.y;
    runs_.width_ = box.w;
    runs_.height_ = box.h;
    // One entry more than there are rows, since a row's end is read as the next one's start.
    runs_.rowStarts_.reserve(std::size_t(box.h) + 1);
}

void CoverageRuns::Builder::addRows(const std::uint8_t* argb, int stride, int rows) {
    // The size of rowStarts_ is the number of rows coded so far, so each call goes on where the
    // last stopped; rows past the box's height are ignored.
    for (int r = 0; r < rows && int(runs_.rowStarts_.size()) < runs_.height_; ++r) {
        runs_.rowStarts_.push_back(std::uint32_t(runs_.runs_.size()));
        runs_.codeRow(
            reinterpret_cast<const std::uint32_t*>(argb + std::size_t(r) * std::size_t(stride)));
    }
}

CoverageRuns CoverageRuns::Builder::finish() {
    // Adds the closing entry, and one for each row never added: with 7 of 10 rows coded, four
    // equal entries follow, which read as empty rows.
    while (int(runs_.rowStarts_.size()) <= runs_.height_)
        runs_.rowStarts_.push_back(std::uint32_t(runs_.runs_.size()));
    runs_.runs_.shrink_to_fit();
    runs_.coverage_.shrink_to_fit();
    return std::move(runs_);
}

void CoverageRuns::codeRow(const std::uint32_t* row) {
    int x = 0;
    while (x < width_) {
        if (alphaOf(row[x]) == 0) {
            ++x;
            continue;
        }
        const int whole = alphaOf(row[x]) == 0xFF ? wholeFrom(row, x, width_) : 0;
        if (whole >= kShortestWholeRun) {
            // Positions and lengths are narrowed to 16 bits, so a box must be at most 65535 pixels
            // wide; rasterise refuses wider ones.
            runs_.push_back({std::uint16_t(x), std::uint16_t(whole), kWhole});
            x += whole;
            continue;
        }
        // Edge pixels, up to the next untouched pixel or long whole run.
        const int start = x;
        while (x < width_ && alphaOf(row[x]) != 0) {
            if (alphaOf(row[x]) == 0xFF) {
                const int n = wholeFrom(row, x, width_);
                // Leaves x at the start of the long run, for the outer loop to code. This cannot
                // happen on the first pixel, which was checked above, so the byte run is never
                // empty.
                if (n >= kShortestWholeRun)
                    break;
                x += n;
            } else {
                ++x;
            }
        }
        // The offset is taken before the bytes are appended, so it points at the first of them.
        runs_.push_back(
            {std::uint16_t(start), std::uint16_t(x - start), std::uint32_t(coverage_.size())});
        for (int i = start; i < x; ++i)
            coverage_.push_back(alphaOf(row[i]));
    }
}

std::size_t CoverageRuns::bytes() const {
    return sizeof(*this) + rowStarts_.capacity() * sizeof(std::uint32_t) +
           runs_.capacity() * sizeof(Run) + coverage_.capacity();
}

void CoverageRuns::composite(std::uint8_t* data, int stride, const DeviceRect& clip,
                             std::uint32_t pixel) const {
    const DeviceRect box{x_, y_, width_, height_};
    const DeviceRect within = box.intersected(clip);
    if (within.empty())
        return;
    for (int y = within.y; y < within.bottom(); ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
        const std::size_t r = std::size_t(y - box.y);
        for (std::uint32_t i = rowStarts_[r]; i < rowStarts_[r + 1]; ++i) {
            const Run& run = runs_[i];
            const int left = box.x + run.x;
            const int from = std::max(left, within.x);
            const int to = std::min(left + int(run.length), within.right());
            if (from >= to)
                continue;
            if (run.bytes == kWhole) {
                std::fill(out + from, out + to, pixel);
                continue;
            }
            // Skips the bytes the clip cuts off at the left: a run starting at 14 in a clip
            // starting at 20 begins at its seventh byte.
            const std::uint8_t* a = coverage_.data() + run.bytes + (from - left);
            for (int px = from; px < to; ++px, ++a) {
                if (*a == 0xFF)
                    out[px] = pixel;
                else if (*a != 0)
                    out[px] = mix(pixel, *a, out[px]);
            }
        }
    }
}

} // namespace engine::cairo
