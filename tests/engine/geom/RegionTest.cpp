// Sets of device pixels as disjoint rectangles in bands: the same pixels as
// the rectangles they were made from, each once, in one form for one set
// (cairo cuts a shape where two rectangles of a clip meet, so spans that
// touch are made one); on random sets, the very bands of pixman's region
// union, whose banded form is the same.

#include "engine/geom/Region.h"

#include <cmath>
#include <gtest/gtest.h>
#include <pixman.h>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels pixelsOf(const std::vector<Rect>& rects) {
    Pixels out;
    for (const Rect& r : rects)
        for (int y = int(std::floor(r.y)); y < int(std::ceil(r.bottom())); ++y)
            for (int x = int(std::floor(r.x)); x < int(std::ceil(r.right())); ++x)
                out.emplace(x, y);
    return out;
}

Pixels pixelsOf(const Region& region) {
    std::vector<Rect> rects;
    region.forEach([&](const DeviceRect& r) { rects.push_back(r.toRect()); });
    return pixelsOf(rects);
}

// Every rectangle of the region apart from every other, and the spans of
// one band neither overlapping nor touching.
void expectBanded(const Region& region) {
    for (const DeviceRect& b : region) {
        for (const DeviceRect& o : region) {
            if (&o != &b && o.y < b.bottom() && b.y < o.bottom()) {
                EXPECT_TRUE(o.right() < b.x || b.right() < o.x);
            }
        }
    }
}

const std::vector<std::vector<Rect>> kCases = {
    {},
    {{0, 0, 10, 10}},
    {{0, 0, 10, 10}, {5, 5, 10, 10}},              // overlapping
    {{0, 0, 10, 10}, {10, 0, 10, 10}},             // touching side by side
    {{0, 0, 10, 10}, {0, 10, 10, 10}},             // one below the other
    {{0, 0, 4, 4}, {8, 0, 4, 4}, {2, 2, 8, 1}},    // a bridge between two
    {{0.5, 0.25, 3, 3}, {-2, -2, 1, 1}},           // fractions, negatives
    {{0, 0, 10, 10}, {2, 2, 3, 3}, {20, 20, 0, 5}} // inside, empty
};

TEST(Region, HoldsTheSamePixelsEachOnce) {
    for (const std::vector<Rect>& rects : kCases) {
        const Region region = Region::covering(rects);
        expectBanded(region);
        const Pixels pixels = pixelsOf(rects);
        EXPECT_EQ(pixelsOf(region), pixels);
        EXPECT_EQ(region.area(), std::int64_t(pixels.size())) << "each pixel once";
        EXPECT_EQ(region.empty(), pixels.empty());
    }
}

TEST(Region, RowsWithTheSameSpansAreOneBand) {
    const Region region =
        Region::covering(std::vector<Rect>{{0, 0, 10, 4}, {0, 4, 10, 4}, {10, 0, 5, 8}});
    ASSERT_EQ(region.size(), 1u);
    EXPECT_EQ(region.rects()[0], (DeviceRect{0, 0, 15, 8}));
}

TEST(Region, AddingOneByOneIsAddingAllAtOnce) {
    for (const std::vector<Rect>& rects : kCases) {
        Region one, halves, whole = Region::covering(rects);
        Region firstHalf, secondHalf;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const Region piece = Region::covering(std::vector<Rect>{rects[i]});
            for (const DeviceRect& r : piece)
                one.add(r);
            (i % 2 ? secondHalf : firstHalf).add(piece);
        }
        halves.add(firstHalf);
        halves.add(secondHalf);
        EXPECT_EQ(one, whole);
        EXPECT_EQ(halves, whole);
    }
}

// Each case against each: the pixels both hold, and those of the first the
// second does not, in the one banded form of those pixels.
TEST(Region, IntersectsAndSubtractsAnotherRegion) {
    std::vector<std::vector<Rect>> sets = kCases;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> at(0, 40), side(1, 14), count(1, 12);
    for (int i = 0; i < 12; ++i) {
        std::vector<Rect> rects(std::size_t(count(random)));
        for (Rect& r : rects)
            r = {double(at(random)), double(at(random)), double(side(random)),
                 double(side(random))};
        sets.push_back(rects);
    }
    for (const std::vector<Rect>& a : sets) {
        // Some of its rectangles kept, in the one form of their pixels.
        {
            const Region ra = Region::covering(a);
            std::vector<DeviceRect> some;
            std::size_t n = 0;
            const Region kept = ra.kept([&](const DeviceRect& r) {
                const bool keep = n++ % 3 != 1;
                if (keep)
                    some.push_back(r);
                return keep;
            });
            EXPECT_EQ(kept, Region::of(some));
        }
        // Cut by a rectangle, the same form as cut by a region of it.
        for (int i = 0; i < 6; ++i) {
            const DeviceRect cut{at(random) - 5, at(random) - 5, side(random) * 3, side(random)};
            const Region ra = Region::covering(a);
            EXPECT_EQ(ra.intersected(cut), ra.intersected(Region(cut)));
        }
        for (const std::vector<Rect>& b : sets) {
            const Region ra = Region::covering(a), rb = Region::covering(b);
            const Pixels pa = pixelsOf(a), pb = pixelsOf(b);
            Pixels both, only;
            for (const auto& p : pa)
                (pb.count(p) ? both : only).insert(p);
            const Region inter = ra.intersected(rb), diff = ra.subtracted(rb);
            EXPECT_EQ(pixelsOf(inter), both);
            EXPECT_EQ(pixelsOf(diff), only);
            expectBanded(inter);
            expectBanded(diff);
            std::vector<DeviceRect> interRects(inter.begin(), inter.end());
            std::vector<DeviceRect> diffRects(diff.begin(), diff.end());
            EXPECT_EQ(inter, Region::of(interRects)) << "in the one form of its pixels";
            EXPECT_EQ(diff, Region::of(diffRects));
        }
    }
}

TEST(Region, IntersectsAndCutsByARectangle) {
    const DeviceRect cut{3, 3, 6, 4};
    for (const std::vector<Rect>& rects : kCases) {
        const Region region = Region::covering(rects);
        const Region inside = region.intersected(cut);
        expectBanded(inside);
        Pixels expected;
        for (const auto& [x, y] : pixelsOf(rects))
            if (cut.contains({double(x), double(y)}))
                expected.emplace(x, y);
        EXPECT_EQ(pixelsOf(inside), expected);
        EXPECT_EQ(region.intersects(cut), !expected.empty());
        EXPECT_EQ(region.intersects(Region(cut)), !expected.empty());
        EXPECT_EQ(inside.bounds().empty(), expected.empty());
    }
    // A cut that leaves two bands with the same spans makes them one.
    Region steps;
    steps.add({0, 0, 10, 5});
    steps.add({0, 5, 20, 5});
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps.intersected({0, 0, 10, 10}), Region({0, 0, 10, 10}));
}

// A pixman region, freed with it.
struct PixmanRegion {
    pixman_region32_t r;
    PixmanRegion() { pixman_region32_init(&r); }
    ~PixmanRegion() { pixman_region32_fini(&r); }
    PixmanRegion(const PixmanRegion&) = delete;
    PixmanRegion& operator=(const PixmanRegion&) = delete;

    void add(int l, int t, int right, int bottom) {
        if (right <= l || bottom <= t)
            return;
        pixman_region32_union_rect(&r, &r, l, t, unsigned(right - l), unsigned(bottom - t));
    }
    std::vector<DeviceRect> rects() {
        int n = 0;
        const pixman_box32_t* boxes = pixman_region32_rectangles(&r, &n);
        std::vector<DeviceRect> out;
        out.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i)
            out.push_back(
                DeviceRect::fromEdges(boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2));
        return out;
    }
};

std::string describe(const std::vector<Rect>& rects) {
    std::ostringstream out;
    for (const Rect& r : rects)
        out << " {" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
    return out.str();
}

TEST(Region, HasTheBandsOfPixmansRegionUnionOnRandomSets) {
    std::mt19937 random(1226);
    const auto real = [&](double lo, double hi) {
        return std::uniform_real_distribution<>(lo, hi)(random);
    };
    const auto whole = [&](int lo, int hi) {
        return std::uniform_int_distribution<>(lo, hi)(random);
    };
    int failures = 0;
    for (int set = 0; set < 20000 && failures < 5; ++set) {
        // Sets of every size up to a clip's worth, mostly on whole pixels
        // (edges that meet and repeat), some with fractions, some empty.
        std::vector<Rect> rects(std::size_t(whole(0, 24)));
        const int span = whole(4, 64);
        for (Rect& r : rects) {
            if (whole(0, 3) == 0) {
                r = {real(-8, span), real(-8, span), real(0, span / 2.0), real(0, span / 2.0)};
            } else {
                r = {double(whole(-8, span)), double(whole(-8, span)), double(whole(0, span / 2)),
                     double(whole(0, span / 2))};
            }
        }
        PixmanRegion expected;
        for (const Rect& r : rects)
            if (!r.empty())
                expected.add(int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.right())),
                             int(std::ceil(r.bottom())));
        const Region region = Region::covering(rects);
        const std::vector<DeviceRect> bands(region.begin(), region.end());
        if (bands != expected.rects()) {
            ADD_FAILURE() << "set " << set << ":" << describe(rects);
            ++failures;
        }
    }
}

} // namespace
} // namespace engine
