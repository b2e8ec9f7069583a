#pragma once
// How the headless driver fits the stage into a device bitmap: uniformly and
// centred. The artwork tests use it to go between device pixels and stage
// points.

#include "app/App.h"
#include "engine/geom/Geometry.h"

#include <algorithm>

namespace artwork_test {

struct StageFit {
    double scale = 1, offsetX = 0, offsetY = 0;

    static StageFit of(const app::App& app, int deviceWidth, int deviceHeight) {
        StageFit f;
        f.scale = std::min(deviceWidth / app.stageWidth(), deviceHeight / app.stageHeight());
        f.offsetX = (deviceWidth - app.stageWidth() * f.scale) / 2;
        f.offsetY = (deviceHeight - app.stageHeight() * f.scale) / 2;
        return f;
    }
    engine::Rect toDevice(const engine::Rect& stage) const {
        return {stage.x * scale + offsetX, stage.y * scale + offsetY, stage.w * scale,
                stage.h * scale};
    }
    // The stage point at the centre of a device pixel.
    engine::Point pixelCentre(int x, int y) const {
        return {(x + 0.5 - offsetX) / scale, (y + 0.5 - offsetY) / scale};
    }
};

} // namespace artwork_test
