#include "soak/Invariants.h"

#include "app/AppRoot.h"
#include "platform/common/PlatformHost.h"
#include "shell/FrameMap.h"

#include <sstream>

namespace soak {

namespace {

std::string frameText(int frame) {
    std::string s = "frame " + std::to_string(frame);
    const std::string_view label = shell::screenLabel(frame);
    if (!label.empty())
        s += " (\"" + std::string(label) + "\")";
    return s;
}

std::optional<std::string> checkBoard(const app::AppRoot& root, const drawing::DrawingBoard& board,
                                      bool shown) {
    const std::string which = "board \"" + std::string(board.instance().label) + "\"";
    if (!shown) {
        if (board.Canvas_sp || board.Drawing_sh)
            return which + " keeps its canvas or strokes while " + frameText(root.currentFrame()) +
                   " is shown";
        return std::nullopt;
    }
    if (!board.Canvas_sp || !board.Drawing_sh)
        return which + " is shown without its canvas or stroke layer";
    if (board.Canvas_sp->parent() != &root || board.Drawing_sh->parent() != &root)
        return which + "'s canvas or stroke layer is not on the root";
    return std::nullopt;
}

} // namespace

std::optional<std::string> checkScreen(const platform::Host& host, const ScreenNames& screens) {
    const app::AppRoot& root = host.app().root();
    const int frame = root.currentFrame();
    if (frame < 1 || frame > shell::kRootFrameCount)
        return "the frame is " + std::to_string(frame) + ", outside 1.." +
               std::to_string(shell::kRootFrameCount);
    // A board's objects are added by its hook and taken off by its own
    // controls before any move, so whatever plays, only the board shown
    // holds them.
    const bool stopped = !root.playing();
    for (const drawing::DrawingBoard* board : {&root.drawBoard(), &root.draw2Board()}) {
        const bool shown = stopped && frame == board->instance().frame;
        // While playing towards a board nothing is added yet; on it, both.
        if (!stopped && frame == board->instance().frame)
            continue;
        if (auto broken = checkBoard(root, *board, shown))
            return broken;
    }
    if (!stopped)
        return std::nullopt;
    if (!screens.isScreen(frame))
        return "playback stopped on " + frameText(frame) + ", which is no screen";
    for (const std::string& name : screens.names(frame)) {
        if (!root.named(name))
            return frameText(frame) + " lacks \"" + name + "\", which its hook binds";
    }
    return std::nullopt;
}

std::optional<std::string> checkPainted(const platform::Host& host,
                                        const platform::DeviceRect& painted) {
    const engine::ImageBuffer* bitmap = host.bitmap();
    if (painted.empty())
        return std::nullopt;
    std::ostringstream s;
    s << "paint returned " << painted.x << "," << painted.y << " " << painted.w << "x" << painted.h;
    if (!bitmap) {
        s << " with no bitmap";
        return s.str();
    }
    const int w = bitmap->width(), h = bitmap->height();
    if (w != host.viewport().deviceWidth() || h != host.viewport().deviceHeight()) {
        s << " into a " << w << "x" << h << " bitmap on a " << host.viewport().deviceWidth() << "x"
          << host.viewport().deviceHeight() << " viewport";
        return s.str();
    }
    if (painted.x < 0 || painted.y < 0 || painted.right() > w || painted.bottom() > h) {
        s << ", outside the " << w << "x" << h << " bitmap";
        return s.str();
    }
    return std::nullopt;
}

} // namespace soak
