// The first paint after entering each of the 42 pictures from its menu
// page, as the host paints it on the host loop: the menu page is shown and
// painted, stands idle for a moment (the host's idle work runs, as a
// platform's loop runs it between frames), then the picture is shown and
// its first full paint timed. Prints one line per picture (the fastest of
// the rounds), the geometric mean and the worst, and with --svg DIR writes
// each picture screen as one SVG document (DIR/<label>.svg) for another
// renderer to draw beside it (tests/web/bench/entry-peer.mjs times
// Chromium's draw of them). With --compare it also enters every picture on
// a host that never idles and counts the pixels that differ. Pin it to one
// core:
//   taskset -c 5 entry_tour [WxH] [--rounds N] [--svg DIR] [--compare]

#include "../ScreenSvg.h"
#include "app/AppRoot.h"
#include "coloring/PictureCatalogue.h"
#include "coloring/PictureScreenNames.h"
#include "platform/headless/HeadlessDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

double paintMs(platform::Host& host, platform::Repaint mode) {
    const auto start = std::chrono::steady_clock::now();
    host.paint(mode);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

struct Options {
    int width = 2732, height = 2048;
    int rounds = 3;
    std::string svgDir;
    bool compare = false;
};

struct Differences {
    long pixels = 0, overOne = 0;
    int worst = 0;
};

// Enters the picture from its menu page on `plain` as the tour does, but
// without idling there, and counts how its frame differs from `frame`.
void compare(platform::headless::HeadlessDriver& plain, const coloring::PictureEntry& e,
             const engine::ImageBuffer& frame, Differences& out) {
    plain.root().showScreen(e.menuPage);
    plain.host().paint(platform::Repaint::Damaged);
    plain.host().paint(platform::Repaint::Damaged);
    plain.root().showScreen(e.label);
    plain.host().paint(platform::Repaint::Full);
    const engine::ImageBuffer& other = *plain.host().bitmap();
    for (int y = 0; y < frame.height(); ++y) {
        const std::uint8_t* a = frame.data() + std::size_t(y) * std::size_t(frame.stride());
        const std::uint8_t* b = other.data() + std::size_t(y) * std::size_t(other.stride());
        for (int x = 0; x < frame.width() * 4; x += 4) {
            int level = 0;
            for (int c = 0; c < 4; ++c)
                level = std::max(level, std::abs(int(a[x + c]) - int(b[x + c])));
            out.pixels += level > 0;
            out.overOne += level > 1;
            out.worst = std::max(out.worst, level);
        }
    }
    // What the tour paints after the entry, so both keep the same layers.
    plain.host().paint(platform::Repaint::Full);
    plain.host().paint(platform::Repaint::Full);
}

// A press on the named control and the frame it changes, then the press
// let go of without a click.
double pressMs(platform::headless::HeadlessDriver& d, std::string_view name) {
    const std::optional<engine::Point> at = d.tapPoint(name);
    if (!at)
        return 0;
    const auto start = std::chrono::steady_clock::now();
    d.press(*at);
    d.host().paint(platform::Repaint::Damaged);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    d.cancel();
    d.host().paint(platform::Repaint::Damaged);
    return ms;
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--rounds" && i + 1 < argc) {
            o.rounds = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--svg" && i + 1 < argc) {
            o.svgDir = argv[++i];
        } else if (a == "--compare") {
            o.compare = true;
        } else if (std::sscanf(argv[i], "%dx%d", &o.width, &o.height) != 2) {
            std::fprintf(stderr,
                         "entry_tour: unknown argument \"%s\" (expected WxH, --rounds N "
                         "or --svg DIR)\n",
                         argv[i]);
            return false;
        }
    }
    return true;
}

} // namespace

// Only the standard library's length and allocation errors could leave main,
// and they end the tour with the runtime's message.
int main(int argc, char** argv) { // NOLINT(bugprone-exception-escape)
    Options o;
    if (!parse(argc, argv, o))
        return 2;
    auto created = platform::headless::HeadlessDriver::create();
    if (!created) {
        std::fprintf(stderr, "entry_tour: %s\n", created.error().message.c_str());
        return 1;
    }
    platform::headless::HeadlessDriver& d = *created;
    d.setDevice(o.width, o.height);
    platform::Host& host = d.host();
    const auto& pictures = coloring::pictureCatalogue();
    std::vector<double> entry(pictures.size(), 1e300), standing(pictures.size(), 1e300);
    std::vector<double> idleSteps;
    std::vector<double> menuPress[2]; // before the idle calls, and after
    bool ok = bool(d.settle()) && bool(d.tap("color_btn")) && bool(d.settle());
    // With --compare, the same screens entered by a host that never idles,
    // so their strokes are stroked as ever.
    std::optional<platform::headless::HeadlessDriver> plain;
    Differences differences;
    if (o.compare) {
        if (auto p = platform::headless::HeadlessDriver::create()) {
            plain.emplace(std::move(*p));
            plain->setDevice(o.width, o.height);
            ok = ok && bool(plain->settle()) && bool(plain->tap("color_btn")) &&
                 bool(plain->settle());
        }
    }
    app::AppRoot& root = d.root();
    for (int round = 0; ok && round < o.rounds; ++round) {
        for (std::size_t i = 0; ok && i < pictures.size(); ++i) {
            const coloring::PictureEntry& e = pictures[i];
            root.showScreen(e.menuPage);
            host.paint(platform::Repaint::Damaged);
            host.paint(platform::Repaint::Damaged);
            menuPress[0].push_back(pressMs(d, e.thumbnail));
            // The menu page stands: the host's idle calls prepare its
            // pictures, a few strokes a call; the longest call is the
            // longest a tap on the page can wait for its frame.
            for (bool more = true; more;) {
                const auto start = std::chrono::steady_clock::now();
                more = host.idle();
                idleSteps.push_back(std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
            }
            host.finishIdleWork();
            menuPress[1].push_back(pressMs(d, e.thumbnail));
            root.showScreen(e.label);
            entry[i] = std::min(entry[i], paintMs(host, platform::Repaint::Full));
            if (round == 0 && plain)
                compare(*plain, e, *host.bitmap(), differences);
            host.paint(platform::Repaint::Full);
            standing[i] = std::min(standing[i], paintMs(host, platform::Repaint::Full));
            if (round == 0 && !o.svgDir.empty()) {
                std::ofstream(o.svgDir + "/" + std::string(e.label) + ".svg")
                    << benchsvg::screenSvg(d.app(), host.viewport());
            }
            ok = bool(d.tap(coloring::kBackControl)) && bool(d.settle());
            host.paint(platform::Repaint::Damaged);
            if (round == 0 && plain) {
                ok = ok && bool(plain->tap(coloring::kBackControl)) && bool(plain->settle());
                plain->host().paint(platform::Repaint::Damaged);
            }
        }
    }
    if (!ok) {
        std::fprintf(stderr, "entry_tour: the tour lost its way on frame %d (\"%s\")\n",
                     d.currentFrame(), d.currentLabel().c_str());
        return 1;
    }
    double logEntry = 0, logStanding = 0, worst = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        std::printf("%s entry_ms %.3f standing_ms %.3f\n", std::string(pictures[i].label).c_str(),
                    entry[i], standing[i]);
        logEntry += std::log(entry[i]);
        logStanding += std::log(standing[i]);
        worst = std::max(worst, entry[i]);
    }
    if (plain) {
        std::printf("against strokes stroked as ever: %ld pixels differ, %ld by more than a level, "
                    "by up to %d levels\n",
                    differences.pixels, differences.overOne, differences.worst);
    }
    const double n = double(pictures.size());
    std::printf("press on a thumbnail to its frame: median %.3f ms before the idle calls, %.3f ms "
                "after\n",
                median(menuPress[0]), median(menuPress[1]));
    std::sort(idleSteps.begin(), idleSteps.end());
    std::printf("idle calls %zu: median %.2f ms, longest %.2f ms\n", idleSteps.size(),
                idleSteps.empty() ? 0.0 : idleSteps[idleSteps.size() / 2],
                idleSteps.empty() ? 0.0 : idleSteps.back());
    std::printf("%dx%d: entry_ms geomean %.3f worst %.3f; standing_ms geomean %.3f; stroke forms "
                "%zu, %.2f MiB\n",
                o.width, o.height, std::exp(logEntry / n), worst, std::exp(logStanding / n),
                host.strokeForms().count(), double(host.strokeForms().bytes()) / (1 << 20));
    return 0;
}
