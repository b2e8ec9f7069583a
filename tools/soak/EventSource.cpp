#include "soak/EventSource.h"

#include "app/AppRoot.h"
#include "drawing/PenTables.h"
#include "platform/common/PlatformHost.h"
#include "shell/FrameMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace soak {

namespace {

using Kind = SoakEvent::Kind;

struct Size {
    int width, height;
};

// Real devices, both ways round, and the shapes a window system may still
// report: nothing, a line, a few pixels.
constexpr std::array<Size, 14> kDevices = {{
    {0, 0},
    {0, 768},
    {1, 2000},
    {2000, 1},
    {3, 3},
    {1, 1},
    {640, 480},
    {1280, 960},
    {1024, 768},
    {2048, 1536},
    {2732, 2048},
    {2048, 2732},
    {1920, 1080},
    {750, 1334},
}};
constexpr int kLargestSide = 2732;
constexpr int kLargestOtherSide = 2048;

constexpr std::array<int, 4> kBitmapSides = {8192, 8192, 2048, 1024};

bool onBoard(const platform::Host& host) {
    const app::AppRoot& root = host.app().root();
    const int frame = root.currentFrame();
    return !root.playing() && (frame == shell::kDrawFrame || frame == shell::kDraw2Frame);
}

} // namespace

EventSource::EventSource(std::uint64_t seed, const ScreenNames& screens)
    : random_(seed), screens_(screens), routes_(screens.frameCount()) {}

SoakEvent EventSource::next(const platform::Host& host) {
    if (!started_) {
        started_ = true;
        SoakEvent e;
        e.kind = Kind::Resize;
        e.width = deviceWidth_;
        e.height = deviceHeight_;
        e.density = kFirstDensity;
        return e;
    }
    routes_.observe(host.app().root().currentFrame(), !host.app().root().playing());
    if (inStroke_)
        return nextInStroke(host);

    const double r = random_.unit();
    if (r < 0.38)
        return pointerEvent(host, Kind::Tap);
    if (r < 0.43)
        return pointerEvent(host, Kind::Press);
    if (r < 0.52)
        return pointerEvent(host, Kind::Move);
    if (r < 0.58)
        return pointerEvent(host, Kind::Release);
    if (r < 0.60) {
        SoakEvent e;
        e.kind = Kind::Cancel;
        return e;
    }
    if (r < 0.78)
        return ticks(host);
    if (r < 0.81) {
        SoakEvent e;
        e.kind = Kind::Settle;
        return e;
    }
    if (r < 0.83)
        return resize();
    if (r < 0.95)
        return paint();
    // One long stroke is thousands of events: started rarely, they still
    // make a good part of a run.
    if (onBoard(host) && !host.pointerIsDown() && random_.chance(kStrokeStartShare))
        return startStroke(host);
    return pointerEvent(host, Kind::Tap);
}

SoakEvent EventSource::startStroke(const platform::Host& host) {
    ++strokes_;
    inStroke_ = true;
    const engine::Rect& c = drawing::kCanvasRect;
    stroke_ = Stroke{};
    stroke_.movesLeft = random_.between(kStrokeMovesMin, kStrokeMovesMax);
    stroke_.source = anySource();
    lastPressed_ = stroke_.source;
    stroke_.at = {random_.between(c.x, c.right()), random_.between(c.y, c.bottom())};
    stroke_.heading = random_.between(0.0, 2 * std::numbers::pi);
    SoakEvent e;
    e.kind = Kind::Press;
    e.source = stroke_.source;
    e.device = host.deviceFromStage(stroke_.at);
    e.target = "canvas";
    e.stroke = true;
    return e;
}

SoakEvent EventSource::nextInStroke(const platform::Host& host) {
    ++stroke_.step;
    // A platform's loop paints and ticks between the moves it delivers.
    if (stroke_.step % 24 == 0) {
        SoakEvent e = paint();
        e.stroke = true;
        return e;
    }
    if (stroke_.step % 61 == 0) {
        SoakEvent e = ticks(host);
        e.stroke = true;
        return e;
    }
    SoakEvent e;
    e.source = stroke_.source;
    e.target = "canvas";
    e.stroke = true;
    if (stroke_.movesLeft == 0) {
        inStroke_ = false;
        e.kind = random_.chance(0.9) ? Kind::Release : Kind::Cancel;
        e.device = host.deviceFromStage(stroke_.at);
        return e;
    }
    --stroke_.movesLeft;
    e.kind = Kind::Move;
    if (random_.chance(0.01)) {
        // A finger wanders off the canvas for one move.
        const engine::Point off{random_.between(-50.0, 690.0), random_.between(-50.0, 530.0)};
        e.device = host.deviceFromStage(off);
        return e;
    }
    // A wandering line: the heading turns a little each move and the pen
    // turns back at the canvas's edges.
    stroke_.heading += random_.between(-0.4, 0.4);
    const double length = random_.between(0.3, 8.0);
    engine::Point p{stroke_.at.x + length * std::cos(stroke_.heading),
                    stroke_.at.y + length * std::sin(stroke_.heading)};
    const engine::Rect& c = drawing::kCanvasRect;
    if (!c.contains(p)) {
        stroke_.heading += std::numbers::pi;
        p = {std::clamp(p.x, c.x, c.right() - 0.01), std::clamp(p.y, c.y, c.bottom() - 0.01)};
    }
    stroke_.at = p;
    e.device = host.deviceFromStage(p);
    return e;
}

SoakEvent EventSource::pointerEvent(const platform::Host& host, Kind kind) {
    SoakEvent e;
    e.kind = kind;
    e.source = anySource();
    // Most releases and moves come from the contact that pressed last, as
    // on a device; the rest test the one-pointer rule.
    if ((kind == Kind::Release || kind == Kind::Move) && random_.chance(0.9))
        e.source = lastPressed_;
    if (kind == Kind::Press)
        lastPressed_ = e.source;
    const app::AppRoot& root = host.app().root();
    const std::vector<std::string>& names = screens_.names(root.currentFrame());
    if (!names.empty() && random_.chance(kAimedShare)) {
        std::size_t pick = std::size_t(random_.below(int(names.size())));
        if (kind == Kind::Tap && random_.chance(kExploreShare)) {
            if (const auto route = routes_.explore(root.currentFrame(), names, random_))
                pick = *route;
        }
        const std::string& name = names[pick];
        if (kind == Kind::Tap)
            routes_.tapped(root.currentFrame(), name);
        if (const engine::DisplayObject* obj = root.named(name)) {
            const engine::Rect b = obj->localToStage().mapRect(obj->localBounds());
            // Mostly well inside the control, sometimes on its edges.
            const double inset = random_.chance(0.7) ? 0.25 : 0.0;
            const engine::Point stage{random_.between(b.x + b.w * inset, b.right() - b.w * inset),
                                      random_.between(b.y + b.h * inset, b.bottom() - b.h * inset)};
            e.device = host.deviceFromStage(stage);
            e.target = name;
            return e;
        }
    }
    e.device = anywhere();
    return e;
}

SoakEvent EventSource::resize() {
    SoakEvent e;
    e.kind = Kind::Resize;
    if (random_.chance(0.6)) {
        const Size s = kDevices[std::size_t(random_.below(int(kDevices.size())))];
        e.width = s.width;
        e.height = s.height;
    } else {
        e.width = random_.between(0, kLargestSide);
        e.height = random_.between(0, kLargestOtherSide);
    }
    e.density = random_.chance(0.5) ? double(random_.between(1, 3)) : random_.between(1.0, 3.0);
    e.maxBitmapSide = kBitmapSides[std::size_t(random_.below(int(kBitmapSides.size())))];
    deviceWidth_ = e.width;
    deviceHeight_ = e.height;
    return e;
}

SoakEvent EventSource::paint() {
    SoakEvent e;
    e.kind = Kind::Paint;
    e.repaint = random_.chance(0.9) ? platform::Repaint::Damaged : platform::Repaint::Full;
    return e;
}

SoakEvent EventSource::ticks(const platform::Host& host) {
    SoakEvent e;
    e.kind = Kind::Ticks;
    const double period = 1 / host.app().frameRate();
    // Mostly the next frame or two; now and then a stall the clock must not
    // race through.
    e.seconds =
        random_.chance(0.95) ? random_.between(0.0, 2.5 * period) : random_.between(0.2, 3.0);
    return e;
}

platform::PointerSource EventSource::anySource() {
    if (random_.chance(0.6))
        return platform::PointerSource::mouse();
    return platform::PointerSource::finger(random_.below(4));
}

engine::Point EventSource::anywhere() {
    const double w = std::max(deviceWidth_, 1), h = std::max(deviceHeight_, 1);
    if (random_.chance(0.05)) {
        // Far outside, as a confused window system or a stale touch may say.
        return {random_.between(-1e6, 1e6), random_.between(-1e6, 1e6)};
    }
    return {random_.between(-0.25 * w, 1.25 * w), random_.between(-0.25 * h, 1.25 * h)};
}

} // namespace soak
