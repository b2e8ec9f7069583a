// Resident memory of a process running the app on the host loop with its
// painter and layer cache, as the soak and the benchmarks run it: at one
// device size it plays the intro, enters every picture from its menu page
// (tapping a few of its areas and leaving by its back control), draws on
// both boards and returns to the home menu, repainting the damage after
// every event and tick as a platform's loop does. Prints the peak resident
// size (VmHWM) and the size at rest on the home menu (VmRSS, and again
// once the heaps are trimmed). One process per size, so each peak is its
// own:
//   memory_tour [WxH] [--no-layers]   (2732x2048 by default; --no-layers
//                                     paints without the layer cache)

#include "../ProcStatus.h"
#include "app/AppRoot.h"
#include "coloring/PictureCatalogue.h"
#include "coloring/PictureScreenNames.h"
#include "platform/headless/HeadlessDriver.h"
#include "shell/FrameMap.h"

#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>
#include <string_view>

namespace {

// A line of /proc/self/status in MiB; -1 when it is not there.
double statusMiB(std::string_view name) {
    const long kib = benchproc::statusKiB(name);
    return kib < 0 ? -1 : double(kib) / 1024;
}

class Tour {
  public:
    explicit Tour(platform::headless::HeadlessDriver& d) : d_(d) {
        d_.setTickHook([this] { paint(); });
    }

    void paint() { d_.host().paint(platform::Repaint::Damaged); }

    bool settle() {
        const bool settled = bool(d_.settle());
        paint();
        // Standing: the idle calls a platform makes before it sleeps (a
        // menu page's pictures prepared).
        while (d_.host().idle()) {
        }
        return settled;
    }
    bool tap(std::string_view name) {
        const bool tapped = bool(d_.tap(name));
        paint();
        return tapped && settle();
    }
    // A tap on an area and a few frames of what it starts, without waiting
    // for the picture to stop.
    void tapArea(std::string_view name) {
        if (d_.tap(name)) {
            paint();
            d_.tick(12);
        }
    }
    void stroke(double y) {
        d_.press({200, y});
        paint();
        for (int i = 1; i <= 10; ++i) {
            d_.move({200 + 20.0 * i, y + (i % 2 ? 30 : -30)});
            paint();
        }
        d_.release({420, y});
        paint();
    }

  private:
    platform::headless::HeadlessDriver& d_;
};

} // namespace

// Only the standard library's length and allocation errors could leave main,
// and they end the tour with the runtime's message.
int main(int argc, char** argv) { // NOLINT(bugprone-exception-escape)
    int width = 2732, height = 2048;
    const bool layers = !(argc > 2 && std::string_view(argv[2]) == "--no-layers");
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "memory_tour: expected WxH, as in 2532x1170, not \"%s\"\n", argv[1]);
        return 2;
    }
    auto created = platform::headless::HeadlessDriver::create();
    if (!created) {
        std::fprintf(stderr, "memory_tour: %s\n", created.error().message.c_str());
        return 1;
    }
    platform::headless::HeadlessDriver& d = *created;
    d.setDevice(width, height);
    d.host().setStaticLayers(layers);
    const double started = statusMiB("VmRSS");
    Tour tour(d);
    bool ok = tour.settle() && tour.tap("color_btn");
    app::AppRoot& root = d.root();
    for (const coloring::PictureEntry& e : coloring::pictureCatalogue()) {
        if (!ok)
            break;
        root.showScreen(e.menuPage);
        tour.paint();
        ok = tour.tap(e.thumbnail);
        for (std::size_t i = 0; ok && i < e.areas.size() && i < 3; ++i)
            tour.tapArea(e.areas[i]);
        ok = ok && tour.tap(coloring::kBackControl);
    }
    if (ok) {
        root.playSequence(shell::kDrawing, 1);
        ok = tour.settle();
    }
    for (std::string_view board : {shell::kDrawLabel, shell::kDraw2Label}) {
        if (!ok)
            break;
        root.showScreen(board);
        tour.settle();
        tour.stroke(150);
        tour.stroke(300);
    }
    if (ok) {
        root.playSequence(shell::kHome, 1);
        ok = tour.settle();
        d.tick(30);
    }
    if (!ok) {
        std::fprintf(stderr, "memory_tour: the tour lost its way on frame %d (\"%s\")\n",
                     d.currentFrame(), d.currentLabel().c_str());
        return 1;
    }
    const double rest = statusMiB("VmRSS"), peak = statusMiB("VmHWM");
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    const double trimmed = statusMiB("VmRSS");
    std::printf("%dx%d: peak %.1f MiB, at rest %.1f MiB (%.1f trimmed), after start-up %.1f MiB; "
                "frame %.1f MiB\n",
                width, height, peak, rest, trimmed, started,
                double(width) * height * 4 / (1 << 20));
    return 0;
}
