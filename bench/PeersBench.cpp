// The app's drawing measured against peers in the same run, on one core
// (pin it: taskset -c N build/benchmarks --benchmark_filter=Peer):
// - librsvg drawing the same screen, written out as one SVG document of the
//   display tree at 2732x2048, against the painter on one thread;
// - a span-based scanline flood fill (4-connected, tolerance 0) of the same
//   area from the same device point on the same unfilled frame, against the
//   colouring tap from the tap to its redrawn frame.
// Each iteration times both, one after the other, so they share the load;
// the time reported is the peer's, the app's is a counter beside it.

#include "LargestArea.h"
#include "ScanlineFill.h"
#include "ScreenSvg.h"
#include "SvgWriter.h"
#include "app/AppRoot.h"
#include "engine/gfx/ImageBuffer.h"
#include "platform/common/BitmapSurface.h"
#include "platform/common/FramePainter.h"
#include "platform/common/StageViewport.h"
#include "platform/headless/HeadlessDriver.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <librsvg/rsvg.h>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int kWidth = 2732, kHeight = 2048;

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

enum class Screen { HomeMenu, MenuPage1, Picture };

engine::Result<platform::headless::HeadlessDriver> openScreen(Screen screen) {
    auto driver = platform::headless::HeadlessDriver::create();
    if (!driver)
        return driver;
    engine::Status opened = benchsteps::settle(*driver);
    if (opened && screen == Screen::MenuPage1)
        opened = benchsteps::tapAndSettle(*driver, "color_btn");
    if (opened && screen == Screen::Picture) {
        const auto& largest = benchcolor::largestArea();
        if (!largest)
            return largest.error();
        opened = benchcolor::openPicture(*driver, *largest->picture);
    }
    if (!opened)
        return std::move(opened).takeError();
    return driver;
}

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct ObjectFree {
    void operator()(void* o) const { g_object_unref(o); }
};

// Share of pixels whose channels differ by more than `levels` between the
// app's frame and the peer's surface (both premultiplied ARGB32).
double differingShare(const engine::ImageBuffer& ours, cairo_surface_t* theirs, int levels) {
    cairo_surface_flush(theirs);
    const unsigned char* data = cairo_image_surface_get_data(theirs);
    const int stride = cairo_image_surface_get_stride(theirs);
    long differing = 0;
    for (int y = 0; y < ours.height(); ++y) {
        const unsigned char* a = ours.data() + std::size_t(y) * std::size_t(ours.stride());
        const unsigned char* b = data + std::size_t(y) * std::size_t(stride);
        for (int x = 0; x < ours.width() * 4; x += 4) {
            int worst = 0;
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(int(a[x + c]) - int(b[x + c])));
            differing += worst > levels;
        }
    }
    return double(differing) / (double(ours.width()) * ours.height());
}

void BM_RsvgPeerFullRedraw(benchmark::State& state, Screen screen) {
    auto driver = openScreen(screen);
    if (!driver) {
        state.SkipWithError(driver.error().message.c_str());
        return;
    }
    app::App& app = driver->app();
    const platform::StageViewport viewport(kWidth, kHeight, app.artwork());
    int paths = 0;
    const std::string svg = benchsvg::screenSvg(app, viewport, &paths);

    const Clock::time_point parseStart = Clock::now();
    GError* error = nullptr;
    const std::unique_ptr<RsvgHandle, ObjectFree> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
    const double parseSeconds = secondsSince(parseStart);
    if (!handle) {
        state.SkipWithError(error ? error->message : "librsvg cannot read the screen's SVG");
        g_clear_error(&error);
        return;
    }
    const std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight));
    const std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
    const RsvgRectangle area{0, 0, double(kWidth), double(kHeight)};

    engine::ImageBuffer frame(kWidth, kHeight);
    platform::FramePainter painter(app, 1);
    painter.paint(platform::BitmapSurface(frame), viewport, platform::Repaint::Full);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        if (!rsvg_handle_render_document(handle.get(), cr.get(), &area, &error)) {
            state.SkipWithError(error ? error->message : "librsvg failed to render");
            g_clear_error(&error);
            return;
        }
        cairo_surface_flush(surface.get());
        const double t = secondsSince(start);
        state.SetIterationTime(t);
        theirs += t;
        start = Clock::now();
        benchmark::DoNotOptimize(
            painter.paint(platform::BitmapSurface(frame), viewport, platform::Repaint::Full));
        ours += secondsSince(start);
    }
    const double n = double(state.iterations());
    state.counters["rsvg_ms"] = 1e3 * theirs / n;
    state.counters["app_ms"] = 1e3 * ours / n;
    state.counters["rsvg/app"] = ours > 0 ? theirs / ours : 0;
    state.counters["rsvg_parse_ms"] = 1e3 * parseSeconds;
    state.counters["svg_paths"] = paths;
    // How faithful the composed document is: pixels the two draw apart.
    state.counters["px_apart>8_%"] = 100 * differingShare(frame, surface.get(), 8);
}

BENCHMARK_CAPTURE(BM_RsvgPeerFullRedraw, home_menu, Screen::HomeMenu)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RsvgPeerFullRedraw, menu_page_1, Screen::MenuPage1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RsvgPeerFullRedraw, picture, Screen::Picture)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ScanlineFillPeerTap(benchmark::State& state) {
    auto s = benchcolor::openLargestArea();
    if (!s) {
        state.SkipWithError(s.error().message.c_str());
        return;
    }
    app::App& app = s->driver.app();
    const platform::StageViewport viewport(kWidth, kHeight, app.artwork());
    engine::ImageBuffer frame(kWidth, kHeight);
    platform::FramePainter painter(app);
    painter.paint(platform::BitmapSurface(frame), viewport, platform::Repaint::Full);
    // The unfilled frame the tap lands on, and the device pixel under it.
    engine::ImageBuffer unfilled(kWidth, kHeight);
    std::memcpy(unfilled.data(), frame.data(), std::size_t(frame.stride()) * kHeight);
    const engine::Point seed = viewport.stageToDevice().apply(s->point);
    const int seedX = int(std::floor(seed.x)), seedY = int(std::floor(seed.y));
    coloring::PictureState& picture =
        s->driver.root().pictureState(benchcolor::largestArea()->picture->number);

    engine::ImageBuffer scratch(kWidth, kHeight);
    const std::string colors[] = {"ff0000", "50ff"};
    const std::uint32_t peerColors[] = {0xFFFF0000u, 0xFF0050FFu};
    std::size_t n = 0, filled = 0;
    double ours = 0, theirs = 0, repainted = 0;
    for (auto _ : state) {
        std::memcpy(scratch.data(), unfilled.data(), std::size_t(frame.stride()) * kHeight);
        Clock::time_point start = Clock::now();
        filled = benchfill::scanlineFill(scratch, seedX, seedY, peerColors[n % 2]);
        benchmark::ClobberMemory();
        const double t = secondsSince(start);
        state.SetIterationTime(t);
        theirs += t;

        start = Clock::now();
        picture.currentColor = colors[n++ % 2];
        s->driver.tapAt(s->point);
        const platform::DeviceRect r =
            painter.paint(platform::BitmapSurface(frame), viewport, platform::Repaint::Damaged);
        ours += secondsSince(start);
        repainted += double(r.w) * double(r.h);
        // The fill's sparkle plays out before the next tap.
        for (int i = 0; i < 100 && app.wantsTicks(); ++i)
            app.tick();
        painter.paint(platform::BitmapSurface(frame), viewport, platform::Repaint::Damaged);
    }
    const double iterations = double(state.iterations());
    state.counters["fill_ms"] = 1e3 * theirs / iterations;
    state.counters["tap_ms"] = 1e3 * ours / iterations;
    state.counters["fill/tap"] = ours > 0 ? theirs / ours : 0;
    state.counters["fill_px"] = double(filled);
    state.counters["tap_px_repainted"] = repainted / iterations;
    state.SetLabel(benchcolor::largestArea()->area + " at " + std::to_string(seedX) + "," +
                   std::to_string(seedY));
}
BENCHMARK(BM_ScanlineFillPeerTap)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
