#pragma once
// The screen as one SVG document, for an SVG renderer to draw beside the
// app: what the painter draws for a full repaint of a device of the stage's
// shape (the stage's colour, the display tree clipped to the stage).

#include "SvgWriter.h"
#include "app/App.h"
#include "platform/common/FramePainter.h"
#include "platform/common/StageViewport.h"

#include <string>

namespace benchsvg {

inline std::string screenSvg(app::App& app, const platform::StageViewport& viewport,
                             int* paths = nullptr) {
    SvgWriter svg(viewport.deviceWidth(), viewport.deviceHeight());
    svg.clear(viewport.deviceArea().toRect(), platform::FramePainter::kStageColor);
    const engine::Rect stage = viewport.stageArea().toRect();
    svg.pushClip(stage);
    svg.clear(stage, platform::FramePainter::kStageColor);
    app.render(svg, viewport.stageToDevice());
    svg.popClip();
    if (paths)
        *paths = svg.paths();
    return svg.document();
}

} // namespace benchsvg
