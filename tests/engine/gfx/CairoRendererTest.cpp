// The build's backend (cairo) drawing into an ImageBuffer: exact colours
// inside fills, fill rules, strokes, gradients, clips and clearing; bands,
// off-screen bitmaps and scaled images.
#include "engine/gfx/RenderBackend.h"
#include "engine/gfx/RunImage.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace engine {
namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};
constexpr Color kClear{0, 0, 0, 0};

Path rectPath(double x, double y, double w, double h) {
    Path p;
    p.moveTo({x, y});
    p.lineTo({x + w, y});
    p.lineTo({x + w, y + h});
    p.lineTo({x, y + h});
    p.close();
    return p;
}

TEST(ImageBuffer, StartsTransparentAndReadsNothingOutside) {
    ImageBuffer buf(3, 2);
    EXPECT_EQ(buf.width(), 3);
    EXPECT_EQ(buf.height(), 2);
    EXPECT_GE(buf.stride(), 12);
    EXPECT_EQ(buf.pixel(0, 0), (Color{0, 0, 0, 0}));
    EXPECT_EQ(buf.pixel(3, 0), (Color{0, 0, 0, 0}));
    EXPECT_EQ(buf.pixel(-1, 1), (Color{0, 0, 0, 0}));
}

TEST(ImageBuffer, PixelUndoesPremultiplication) {
    ImageBuffer buf(1, 1);
    // Premultiplied 50% alpha red, as cairo stores it: A=128, R=128.
    const std::uint32_t argb = 0x80800000;
    std::memcpy(buf.data(), &argb, 4);
    EXPECT_EQ(buf.pixel(0, 0), (Color{255, 0, 0, 128}));
}

TEST(ImageBuffer, MovesItsSurface) {
    ImageBuffer a(4, 4);
    ImageBuffer b(std::move(a));
    EXPECT_EQ(b.width(), 4);
    // The moved-from buffer is empty, and reading it is safe.
    EXPECT_EQ(a.width(), 0); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(a.pixel(0, 0), (Color{0, 0, 0, 0}));
}

TEST(ImageBuffer, WritePngReportsTheFailingPath) {
    ImageBuffer buf(2, 2);
    const Status failed = buf.writePng("/nonexistent-dir/x.png");
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().message.find("/nonexistent-dir/x.png"), std::string::npos)
        << failed.error().message;
    const Status written = buf.writePng(testing::TempDir() + "imagebuffer.png");
    EXPECT_TRUE(written) << written.error().message;
}

class CairoRendererTest : public testing::Test {
  protected:
    ImageBuffer buf{20, 20};
    std::unique_ptr<Renderer> renderer = makeRenderer(buf);
    Renderer& r = *renderer;
    void SetUp() override { r.clear({0, 0, 20, 20}, kWhite); }
};

TEST_F(CairoRendererTest, FillsExactlyInsideAndLeavesTheRest) {
    r.fillPath(rectPath(2, 2, 6, 6), kRed, FillRule::NonZero);
    EXPECT_EQ(buf.pixel(2, 2), kRed);
    EXPECT_EQ(buf.pixel(7, 7), kRed);
    EXPECT_EQ(buf.pixel(8, 8), kWhite);
    EXPECT_EQ(buf.pixel(1, 5), kWhite);
    EXPECT_TRUE(r.status());
}

TEST_F(CairoRendererTest, TransformPlacesThePath) {
    r.setTransform(Affine::translation(10, 10) * Affine::scaling(2, 2));
    r.fillPath(rectPath(0, 0, 2, 2), kBlue, FillRule::NonZero);
    EXPECT_EQ(buf.pixel(10, 10), kBlue);
    EXPECT_EQ(buf.pixel(13, 13), kBlue);
    EXPECT_EQ(buf.pixel(14, 14), kWhite);
    EXPECT_EQ(buf.pixel(9, 9), kWhite);
}

TEST_F(CairoRendererTest, FillRuleDecidesWhetherAnInnerLoopIsAHole) {
    Path ring = rectPath(0, 0, 10, 10);
    const Path inner = rectPath(3, 3, 4, 4); // same winding direction
    for (const PathSegment& s : inner.segments()) {
        if (s.verb == PathVerb::MoveTo)
            ring.moveTo(s.end());
        else if (s.verb == PathVerb::LineTo)
            ring.lineTo(s.end());
        else
            ring.close();
    }
    r.fillPath(ring, kRed, FillRule::EvenOdd);
    EXPECT_EQ(buf.pixel(5, 5), kWhite);
    EXPECT_EQ(buf.pixel(1, 1), kRed);
    r.fillPath(ring, kBlue, FillRule::NonZero);
    EXPECT_EQ(buf.pixel(5, 5), kBlue);
}

TEST_F(CairoRendererTest, StrokesWithWidthAndCaps) {
    Path line;
    line.moveTo({5, 10});
    line.lineTo({15, 10});
    r.strokePath(line, kRed, {4, LineCap::Butt, LineJoin::Miter, 4});
    EXPECT_EQ(buf.pixel(10, 8), kRed);
    EXPECT_EQ(buf.pixel(10, 11), kRed);
    EXPECT_EQ(buf.pixel(10, 12), kWhite);
    EXPECT_EQ(buf.pixel(3, 10), kWhite); // butt: nothing past the end
    r.strokePath(line, kBlue, {4, LineCap::Square, LineJoin::Miter, 4});
    EXPECT_EQ(buf.pixel(3, 10), kBlue);
}

TEST_F(CairoRendererTest, HalfTransparentFillBlendsWithWhatIsBelow) {
    r.fillPath(rectPath(0, 0, 10, 10), Color{0, 0, 0, 128}, FillRule::NonZero);
    const Color c = buf.pixel(5, 5);
    EXPECT_NEAR(c.r, 127, 1);
    EXPECT_EQ(c.r, c.g);
    EXPECT_EQ(c.a, 255);
}

TEST_F(CairoRendererTest, LinearGradientFollowsItsTransformAndSpread) {
    LinearGradient g;
    g.start = {0, 0};
    g.end = {1, 0};
    g.transform = Affine::translation(5, 0) * Affine::scaling(10, 1); // x 5..15
    g.stops = {{0, kRed}, {1, kBlue}};
    r.fillPath(rectPath(0, 0, 20, 10), g, FillRule::NonZero);
    EXPECT_EQ(buf.pixel(0, 5), kRed);   // padded before the start
    EXPECT_EQ(buf.pixel(19, 5), kBlue); // and after the end
    const Color mid = buf.pixel(10, 5);
    EXPECT_NEAR(mid.r, 121, 14);
    EXPECT_NEAR(mid.b, 134, 14);

    g.spread = GradientSpread::Repeat;
    r.fillPath(rectPath(0, 10, 20, 10), g, FillRule::NonZero);
    EXPECT_GT(buf.pixel(16, 15).r, 200); // repeats from red past x 15
}

TEST_F(CairoRendererTest, RadialGradientIsCentredOnItsCircle) {
    RadialGradient g;
    g.center = g.focal = {10, 10};
    g.radius = 8;
    g.stops = {{0, kRed}, {1, kBlue}};
    r.fillPath(rectPath(0, 0, 20, 20), g, FillRule::NonZero);
    EXPECT_GT(buf.pixel(10, 10).r, 230);
    EXPECT_EQ(buf.pixel(0, 0), kBlue);
    EXPECT_EQ(buf.pixel(10, 10), buf.pixel(9, 9)); // symmetric about the centre
}

TEST_F(CairoRendererTest, DegenerateInputsDrawNothingAndLeaveTheRendererWorking) {
    RadialGradient flat;
    flat.radius = 0;
    flat.stops = {{0, kRed}};
    r.fillPath(rectPath(0, 0, 20, 20), flat, FillRule::NonZero);
    LinearGradient empty;
    r.fillPath(rectPath(0, 0, 20, 20), empty, FillRule::NonZero);
    r.setTransform(Affine::scaling(0, 1));
    r.fillPath(rectPath(0, 0, 20, 20), kRed, FillRule::NonZero);
    EXPECT_EQ(buf.pixel(5, 5), kWhite);
    r.setTransform({});
    r.fillPath(rectPath(0, 0, 20, 20), kRed, FillRule::NonZero);
    EXPECT_EQ(buf.pixel(5, 5), kRed);
    EXPECT_TRUE(r.status());
}

TEST_F(CairoRendererTest, ClipRestrictsUntilPoppedAndKeepsTheTransform) {
    r.setTransform(Affine::scaling(2, 2));
    r.pushClip({0, 0, 10, 20}); // device pixels, not scaled
    r.fillPath(rectPath(0, 0, 10, 10), kRed, FillRule::NonZero);
    EXPECT_EQ(buf.pixel(9, 5), kRed);
    EXPECT_EQ(buf.pixel(10, 5), kWhite);
    r.setTransform({});
    r.popClip();
    // The transform set inside the clip is still the one in force.
    r.fillPath(rectPath(15, 15, 2, 2), kBlue, FillRule::NonZero);
    EXPECT_EQ(buf.pixel(15, 15), kBlue);
    EXPECT_EQ(buf.pixel(18, 18), kWhite);
}

TEST_F(CairoRendererTest, ClearReplacesPixelsIncludingAlpha) {
    r.fillPath(rectPath(0, 0, 20, 20), kRed, FillRule::NonZero);
    r.setTransform(Affine::scaling(5, 5)); // ignored by clear
    r.clear({2, 2, 3, 3}, Color{0, 0, 0, 0});
    EXPECT_EQ(buf.pixel(3, 3), (Color{0, 0, 0, 0}));
    EXPECT_EQ(buf.pixel(5, 5), kRed);
}

TEST_F(CairoRendererTest, DrawImageCompositesOverWhatIsThere) {
    ImageBuffer stamp(4, 4);
    makeRenderer(stamp)->clear({1, 1, 2, 2}, Color{0, 0, 255, 255});
    EXPECT_TRUE(r.drawImage(stamp, 10, 10));
    EXPECT_EQ(buf.pixel(11, 11), kBlue);
    EXPECT_EQ(buf.pixel(10, 10), kWhite) << "transparent pixels leave what is below";
}

TEST(BandRenderer, DrawsOnlyItsRowsInTheWholeBuffersCoordinates) {
    ImageBuffer buf(10, 10);
    const ImageRows band(buf, 3, 4);
    {
        const std::unique_ptr<Renderer> r = makeRenderer(band);
        r->pushClip({0, 0, 10, 10});
        r->clear({0, 0, 10, 10}, kRed);
        r->popClip(); // cannot lift the band's own clip
        r->fillPath(rectPath(0, 0, 10, 10), kBlue, FillRule::NonZero);
    }
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(buf.pixel(5, y), y >= 3 && y < 7 ? kBlue : kClear) << "row " << y;
}

TEST(Offscreen, ReadsBackWhatWasDrawnAndNothingOutside) {
    const std::unique_ptr<OffscreenTarget> target = makeOffscreen(8, 3);
    EXPECT_EQ(target->width(), 8);
    EXPECT_EQ(target->pixel(2, 1), (Color{0, 0, 0, 0}));
    target->renderer().fillPath(rectPath(2, 0, 3, 3), Color{0, 0, 255, 128}, FillRule::NonZero);
    EXPECT_EQ(target->pixel(2, 1), (Color{0, 0, 255, 128}));
    EXPECT_EQ(target->pixel(5, 1), (Color{0, 0, 0, 0}));
    EXPECT_EQ(target->pixel(8, 1), (Color{0, 0, 0, 0}));

    const std::unique_ptr<OffscreenTarget> tooWide = makeOffscreen(ImageBuffer::kMaxSide + 1, 3);
    EXPECT_EQ(tooWide->width(), 0);
    tooWide->renderer().clear({0, 0, 10, 3}, kRed);
    EXPECT_EQ(tooWide->pixel(0, 0), (Color{0, 0, 0, 0}));
}

TEST(ScaledImage, ResamplesToTheNewSize) {
    ImageBuffer source(2, 2);
    makeRenderer(source)->clear({0, 0, 2, 2}, kRed);
    const ImageBuffer big = scaledImage(source, 6, 4);
    EXPECT_EQ(big.width(), 6);
    EXPECT_EQ(big.height(), 4);
    EXPECT_EQ(big.pixel(3, 2), kRed);
    EXPECT_EQ(scaledImage(ImageBuffer(0, 0), 3, 3).pixel(1, 1), (Color{0, 0, 0, 0}));
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// A colour through a coverage of every level onto a background of every
// level: drawn as one large box and as many small ones (composited by
// pixman and pixel by pixel inside the backend), the same pixels.
TEST(CoverageFill, LargeAndSmallBoxesComeOutTheSame) {
    constexpr int kSide = 96;
    std::vector<std::uint8_t> coverage(std::size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            coverage[std::size_t(y * kSide + x)] = std::uint8_t((x * 7 + y * 3) % 256);
    const CoverageView view{coverage.data(), kSide, kSide, kSide};
    const auto drawn = [&](const Region& boxes) {
        ImageBuffer image(kSide + 8, kSide + 8);
        auto* p = reinterpret_cast<std::uint32_t*>(image.data());
        for (int i = 0; i < image.width() * image.height(); ++i) {
            const std::uint32_t a = std::uint32_t(i * 13 % 256), c = a * 3 / 4;
            p[i] = (a << 24) | (c << 16) | ((a / 2) << 8) | (a / 3);
        }
        const std::unique_ptr<Renderer> r = makeRenderer(image);
        EXPECT_TRUE(r->fillCoverageWithin(view, 4, 4, Color{200, 40, 90, 255}, boxes));
        return image;
    };
    std::vector<DeviceRect> small;
    for (int y = 0; y < kSide + 8; y += 3)
        for (int x = 0; x < kSide + 8; x += 5)
            small.push_back({x, y, 5, 3});
    const ImageBuffer whole = drawn(Region(DeviceRect{0, 0, kSide + 8, kSide + 8}));
    const ImageBuffer pieces = drawn(Region::of(small));
    EXPECT_EQ(std::memcmp(whole.data(), pieces.data(),
                          std::size_t(whole.stride()) * std::size_t(whole.height())),
              0);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// A bitmap kept as runs (flat runs, runs of every alpha, pixels between
// them kept as they are) comes out to the bit as the bitmap does, copied
// or composited over a background of every level, whole and in pieces
// that cut its runs, under a clip of several bands.
TEST(RunImage, DrawsAsTheBitmapItKeeps) {
    constexpr int kW = 70, kH = 40;
    ImageBuffer source(kW, kH);
    auto* s = reinterpret_cast<std::uint32_t*>(source.data());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Runs of one value (opaque, see-through, none), then noise.
            const std::uint32_t a = std::uint32_t(y * 37 % 256);
            const std::uint32_t flat = (a << 24) | ((a / 2) << 16) | (a / 3);
            const std::uint32_t n = std::uint32_t((x * 29 + y * 13) % 256);
            s[y * kW + x] = x < 20   ? 0xFF336699u
                            : x < 31 ? flat
                            : x < 45 ? (n << 24) | ((n / 2) << 8) | (n / 4)
                            : x < 60 ? 0u
                                     : (n << 24) | (n << 16);
        }
    RunImage runs(kW);
    runs.appendRows(source.data(), source.stride(), kH / 2);
    runs.appendRows(source.data() + std::ptrdiff_t(kH / 2) * source.stride(), source.stride(),
                    kH - kH / 2);
    runs.shrink();
    ASSERT_EQ(runs.height(), kH);
    EXPECT_LT(runs.bytes(), std::size_t(source.stride()) * kH);
    EXPECT_EQ(runs.pixel(5, 3), 0xFF336699u);
    EXPECT_EQ(runs.pixel(50, 7), s[7 * kW + 50]);

    const auto drawn = [&](bool useRuns, bool replace, const Region& pieces) {
        ImageBuffer image(kW + 10, kH + 10);
        auto* p = reinterpret_cast<std::uint32_t*>(image.data());
        for (int i = 0; i < image.width() * image.height(); ++i) {
            const std::uint32_t a = std::uint32_t(i * 11 % 256);
            p[i] = (a << 24) | ((a * 3 / 4) << 16) | ((a / 2) << 8) | (a / 5);
        }
        const std::unique_ptr<Renderer> r = makeRenderer(image);
        Region bands;
        for (int y = 0; y < kH + 10; y += 9)
            bands.add(DeviceRect{0, y, kW + 10, 6});
        r->pushClipRects(bands, {0, 0, double(kW + 10), double(kH + 10)});
        EXPECT_TRUE(useRuns ? r->drawRunsWithin(runs, 5, 3, pieces, replace)
                            : r->drawImageWithin(source, 5, 3, pieces, replace));
        r->popClip();
        return image;
    };
    // Within the bitmap: beyond it, a copy under a clip of many bands (drawn
    // by cairo) clears what a copy straight into memory leaves.
    const DeviceRect box{5, 3, kW, kH};
    std::vector<DeviceRect> small;
    for (int y = 0; y < kH + 10; y += 4)
        for (int x = 0; x < kW + 10; x += 7)
            small.push_back(DeviceRect{x, y, 7, 4}.intersected(box));
    for (const bool replace : {true, false})
        for (const Region& pieces : {Region(box), Region::of(small)}) {
            const ImageBuffer want = drawn(false, replace, pieces);
            const ImageBuffer got = drawn(true, replace, pieces);
            EXPECT_EQ(std::memcmp(want.data(), got.data(),
                                  std::size_t(want.stride()) * std::size_t(want.height())),
                      0)
                << (replace ? "copied" : "composited") << " in " << pieces.size() << " pieces";
        }
}

} // namespace
} // namespace engine
