#pragma once
// Getting the headless driver onto a picture screen the way a child does, and
// finding points to tap on it.

#include "app/App.h"
#include "app/AppRoot.h"
#include "coloring/GetColor.h"
#include "coloring/PictureCatalogue.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/HitTest.h"
#include "platform/headless/HeadlessDriver.h"
#include "support/DriverSupport.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace coloring_test {

inline void tapAndSettle(platform::headless::HeadlessDriver& d, std::string_view name) {
    testsupport::must(d.tap(name));
    testsupport::must(d.settle());
}

// From wherever the driver rests (after the intro, on the home menu or a
// menu page) to the picture of `entry`, through its menu page.
inline void openPicture(platform::headless::HeadlessDriver& d,
                        const coloring::PictureEntry& entry) {
    testsupport::must(d.settle());
    if (d.currentSequence() == "home")
        tapAndSettle(d, "color_btn");
    const int page = (entry.number + coloring::kPicturesPerPage - 1) / coloring::kPicturesPerPage;
    while (d.currentLabel() != "pg" + std::to_string(page))
        tapAndSettle(d, "next_btn");
    tapAndSettle(d, entry.thumbnail);
    if (d.currentFrame() != entry.frame)
        throw std::runtime_error("thumbnail " + entry.thumbnail + " did not open its picture");
}

inline void openPicture(platform::headless::HeadlessDriver& d, std::string_view label) {
    openPicture(d, *coloring::findPicture(label));
}

// The stage point of a local point of the named object.
inline engine::Point stagePoint(const platform::headless::HeadlessDriver& d, std::string_view name,
                                engine::Point local) {
    const engine::DisplayObject* obj = d.named(name);
    if (!obj)
        throw std::runtime_error("no object " + std::string(name) + " on the current frame");
    return obj->localToStage().apply(local);
}

// A stage point at which the tap's target is the named object itself and its
// own artwork is not pure black there, so a tap fills it: scanned over a grid
// of its stage bounds from the centre outwards.
inline std::optional<engine::Point> fillablePoint(const platform::headless::HeadlessDriver& d,
                                                  std::string_view name) {
    const engine::DisplayObject* obj = d.named(name);
    if (!obj)
        return std::nullopt;
    const engine::Rect b = obj->localToStage().mapRect(obj->localBounds());
    constexpr int kCells = 24;
    for (int ring = 0; ring <= kCells / 2; ++ring) {
        for (int row = kCells / 2 - ring; row <= kCells / 2 + ring; ++row) {
            for (int col = kCells / 2 - ring; col <= kCells / 2 + ring; ++col) {
                if (row < 0 || col < 0 || row >= kCells || col >= kCells ||
                    std::max(std::abs(row - kCells / 2), std::abs(col - kCells / 2)) != ring)
                    continue;
                const engine::Point p{b.x + b.w * (col + 0.5) / kCells,
                                      b.y + b.h * (row + 0.5) / kCells};
                if (engine::hitTest(d.root(), p) != obj)
                    continue;
                const auto sample = coloring::GetColor(*obj, p);
                if (sample && *sample != "0")
                    return p;
            }
        }
    }
    return std::nullopt;
}

} // namespace coloring_test
