#include "ScanlineFill.h"

#include <cstring>
#include <vector>

namespace benchfill {

namespace {

// A run of pixels [x1, x2] on row y whose neighbours on row y + dy are
// still to be looked at.
struct Span {
    int x1, x2, y, dy;
};

class Filler {
  public:
    Filler(engine::ImageBuffer& image, std::uint32_t from, std::uint32_t to)
        : image_(image), from_(from), to_(to) {}

    bool inside(int x, int y) const {
        return x >= 0 && y >= 0 && x < image_.width() && y < image_.height() && word(x, y) == from_;
    }
    void set(int x, int y) {
        std::memcpy(image_.data() + std::size_t(y) * std::size_t(image_.stride()) +
                        std::size_t(x) * 4,
                    &to_, 4);
        ++filled_;
    }
    std::uint32_t word(int x, int y) const {
        std::uint32_t w;
        std::memcpy(
            &w, image_.data() + std::size_t(y) * std::size_t(image_.stride()) + std::size_t(x) * 4,
            4);
        return w;
    }

    // Each span popped is filled to its ends, and the runs next to it,
    // above and below, pushed; a run is only pushed back the way it came
    // where it reaches past the span it came from.
    std::size_t fill(int x, int y) {
        std::vector<Span> stack{{x, x, y, 1}, {x, x, y - 1, -1}};
        while (!stack.empty()) {
            Span s = stack.back();
            stack.pop_back();
            int left = s.x1;
            if (inside(left, s.y)) {
                while (inside(left - 1, s.y))
                    set(--left, s.y);
                if (left < s.x1)
                    stack.push_back({left, s.x1 - 1, s.y - s.dy, -s.dy});
            }
            int x1 = s.x1;
            while (x1 <= s.x2) {
                while (inside(x1, s.y))
                    set(x1++, s.y);
                if (x1 > left)
                    stack.push_back({left, x1 - 1, s.y + s.dy, s.dy});
                if (x1 - 1 > s.x2)
                    stack.push_back({s.x2 + 1, x1 - 1, s.y - s.dy, -s.dy});
                ++x1;
                while (x1 < s.x2 && !inside(x1, s.y))
                    ++x1;
                left = x1;
            }
        }
        return filled_;
    }

  private:
    engine::ImageBuffer& image_;
    std::uint32_t from_, to_;
    std::size_t filled_ = 0;
};

} // namespace

std::size_t scanlineFill(engine::ImageBuffer& image, int x, int y, std::uint32_t pixel) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return 0;
    Filler filler(image, 0, pixel);
    const std::uint32_t from = filler.word(x, y);
    if (from == pixel)
        return 0;
    return Filler(image, from, pixel).fill(x, y);
}

} // namespace benchfill
