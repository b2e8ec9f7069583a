#include "engine/gfx/RunImage.h"

#include "engine/gfx/PixmanChannels.h"

#include <algorithm>
#include <cstring>

namespace engine {

void RunImage::appendRows(const std::uint8_t* data, std::ptrdiff_t stride, int rows) {
    if (width_ == 0)
        return;
    std::vector<std::uint32_t> row(std::size_t(width_), 0);
    for (int r = 0; r < rows; ++r, ++height_) {
        std::memcpy(row.data(), data + std::ptrdiff_t(r) * stride, std::size_t(width_) * 4);
        // Kept pixels since the last run: one span, however many there are.
        int keptFrom = -1;
        const auto closeKept = [&](int at) {
            if (keptFrom < 0)
                return;
            spans_.push_back({std::uint32_t(at) | kKept, std::uint32_t(pixels_.size())});
            pixels_.insert(pixels_.end(), row.begin() + keptFrom, row.begin() + at);
            keptFrom = -1;
        };
        for (int x = 0; x < width_;) {
            const std::uint32_t value = row[std::size_t(x)];
            int end = x + 1;
            while (end < width_ && row[std::size_t(end)] == value)
                ++end;
            if (end - x >= kMinRun) {
                closeKept(x);
                spans_.push_back({std::uint32_t(end), value});
            } else if (keptFrom < 0) {
                keptFrom = x;
            }
            x = end;
        }
        closeKept(width_);
        rowStart_.push_back(std::uint32_t(spans_.size()));
    }
}

void RunImage::shrink() {
    rowStart_.shrink_to_fit();
    spans_.shrink_to_fit();
    pixels_.shrink_to_fit();
}

std::size_t RunImage::bytes() const {
    return rowStart_.capacity() * sizeof(std::uint32_t) + spans_.capacity() * sizeof(Span) +
           pixels_.capacity() * sizeof(std::uint32_t);
}

namespace {

// Premultiplied s OVER d, as pixman's combiner rounds it.
inline std::uint32_t over(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    if (a == 255)
        return s;
    if (s == 0)
        return d;
    return addChannels(s, mulChannels(d, 255 - a));
}

} // namespace

template <RunImage::Op op>
void RunImage::drawRow(int y, int from, int to, std::uint32_t* out) const {
    const Span* first = spans_.data() + rowStart_[std::size_t(y)];
    const Span* last = spans_.data() + rowStart_[std::size_t(y) + 1];
    // The first span that reaches past `from`.
    const Span* s =
        std::upper_bound(first, last, std::uint32_t(from),
                         [](std::uint32_t x, const Span& span) { return x < (span.end & ~kKept); });
    for (int x = from; x < to; ++s) {
        const int end = std::min(int(s->end & ~kKept), to);
        const int n = end - x;
        if (s->end & kKept) {
            const int start = s == first ? 0 : int(s[-1].end & ~kKept);
            const std::uint32_t* p = pixels_.data() + s->value + std::size_t(x - start);
            if constexpr (op == Op::Copy) {
                std::memcpy(out, p, std::size_t(n) * 4);
            } else {
                for (int i = 0; i < n; ++i)
                    out[i] = over(p[i], out[i]);
            }
        } else if (op == Op::Copy || s->value >> 24 == 255) {
            std::fill_n(out, n, s->value);
        } else if (s->value != 0) {
            for (int i = 0; i < n; ++i)
                out[i] = over(s->value, out[i]);
        }
        out += n;
        x = end;
    }
}

void RunImage::drawTo(const DeviceRect& box, std::uint32_t* out, std::ptrdiff_t outStride,
                      Op op) const {
    const DeviceRect in = box.intersected({0, 0, width_, height_});
    if (in.empty() || in != box)
        return;
    for (int y = box.y; y < box.bottom(); ++y, out += outStride) {
        if (op == Op::Copy)
            drawRow<Op::Copy>(y, box.x, box.right(), out);
        else
            drawRow<Op::Over>(y, box.x, box.right(), out);
    }
}

std::uint32_t RunImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    std::uint32_t p = 0;
    drawRow<Op::Copy>(y, x, x + 1, &p);
    return p;
}

} // namespace engine
