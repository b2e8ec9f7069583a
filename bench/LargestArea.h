#pragma once
// The colouring book's dearest tap, shared by the benchmarks that time it
// and its peers: the largest area of all 42 pictures (its sampling bitmap is
// the largest), the app opened on its picture, and a stage point on it that
// a tap fills.

#include "DriverSteps.h"
#include "app/AppRoot.h"
#include "coloring/GetColor.h"
#include "coloring/PictureCatalogue.h"
#include "engine/display/HitTest.h"
#include "platform/headless/HeadlessDriver.h"

#include <optional>
#include <string>
#include <utility>

namespace benchcolor {

struct LargestArea {
    const coloring::PictureEntry* picture = nullptr;
    std::string area;
    double pixels = 0;
};

inline engine::Status openPicture(platform::headless::HeadlessDriver& d,
                                  const coloring::PictureEntry& e) {
    engine::Status opened = benchsteps::settle(d);
    if (opened && d.currentSequence() == "home")
        opened = benchsteps::tapAndSettle(d, "color_btn");
    const std::string page = "pg" + std::to_string((e.number + 5) / 6);
    while (opened && d.currentLabel() != page)
        opened = benchsteps::tapAndSettle(d, "next_btn");
    if (opened)
        opened = benchsteps::tapAndSettle(d, e.thumbnail);
    return opened;
}

// The area whose sampling bitmap is the largest of all 42 pictures.
inline engine::Result<LargestArea> findLargestArea() {
    auto d = platform::headless::HeadlessDriver::create();
    if (!d)
        return std::move(d).takeError();
    LargestArea best;
    for (const coloring::PictureEntry& e : coloring::pictureCatalogue()) {
        if (engine::Status opened = openPicture(*d, e); !opened)
            return std::move(opened).takeError();
        for (const std::string& name : e.areas) {
            const engine::DisplayObject* obj = d->named(name);
            const double pixels = double(int(obj->width())) * double(int(obj->height()));
            if (pixels > best.pixels)
                best = {&e, name, pixels};
        }
        if (engine::Status home = benchsteps::tapAndSettle(*d, "home2_btn"); !home)
            return std::move(home).takeError();
    }
    return best;
}

inline const engine::Result<LargestArea>& largestArea() {
    static const engine::Result<LargestArea> largest = findLargestArea();
    return largest;
}

// A stage point on the area that a tap fills, searched from the bottom row
// up: the sampling render of the last rows is the dearest.
inline std::optional<engine::Point>
fillablePointNearBottom(const platform::headless::HeadlessDriver& d,
                        const engine::DisplayObject& obj) {
    const engine::Rect b = obj.localToStage().mapRect(obj.localBounds());
    for (double fy = 0.95; fy > 0.05; fy -= 0.05) {
        for (double fx = 0.5; fx < 0.95; fx += 0.05) {
            const engine::Point p{b.x + b.w * fx, b.y + b.h * fy};
            if (engine::hitTest(d.root(), p) != &obj)
                continue;
            const auto c = coloring::GetColor(obj, p);
            if (c && *c != "0")
                return p;
        }
    }
    return std::nullopt;
}

struct Setup {
    platform::headless::HeadlessDriver driver;
    engine::DisplayObject* area = nullptr;
    engine::Point point;
};

inline engine::Result<Setup> openLargestArea() {
    const engine::Result<LargestArea>& largest = largestArea();
    if (!largest)
        return largest.error();
    auto driver = platform::headless::HeadlessDriver::create();
    if (!driver)
        return std::move(driver).takeError();
    if (engine::Status opened = openPicture(*driver, *largest->picture); !opened)
        return std::move(opened).takeError();
    Setup s{std::move(driver).take(), nullptr, {}};
    s.area = s.driver.named(largest->area);
    const auto p = fillablePointNearBottom(s.driver, *s.area);
    if (!p)
        return engine::Error{largest->area + " has no fillable point"};
    s.point = *p;
    return s;
}

} // namespace benchcolor
