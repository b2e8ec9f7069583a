#pragma once
// The one root object of the app. It shows every screen as a frame of the
// artwork's root clip, owns the state of every screen for the whole run and
// registers the entry-hook table that binds each screen's controls. All
// navigation is one of its moves: showScreen, playSequence, stopPlayback.

#include "coloring/PictureCatalogue.h"
#include "coloring/PictureState.h"
#include "drawing/DrawingBoard.h"
#include "engine/artwork/ArtworkData.h"
#include "engine/timeline/TimelineClip.h"

#include <array>
#include <cassert>
#include <functional>
#include <string_view>

namespace app {

class AppRoot final : public engine::TimelineClip {
  public:
    // Builds over art.clips[0] and registers the entry-hook table; no frame is
    // entered until start(). The artwork must have a root clip and outlive
    // the root.
    explicit AppRoot(const engine::Artwork& art);
    ~AppRoot() override;

    // Enters frame 1 of "home" and plays.
    void start();

    // Stops and shows the frame of the current sequence labelled `label`.
    void showScreen(std::string_view label);
    // Plays `scene` from its frame `frame` (counted from 1) until an entry
    // hook stops playback.
    void playSequence(std::string_view scene, int frame);
    void stopPlayback();

    int currentFrame() const { return timeline().currentFrame(); }
    bool playing() const { return timeline().playing(); }

    // Binds a click on the current frame's object `name` to `action`, which
    // receives nothing of the event. Returns false when the frame has no such
    // object (the artwork check rules that out for the app's own screens).
    bool bindClick(std::string_view name, std::function<void()> action);

    // The state of picture `number` (1 to 42) of the catalogue.
    coloring::PictureState& pictureState(int number) {
        assert(number >= 1 && number <= coloring::kPictureCount);
        return pictures_[static_cast<std::size_t>(number - 1)];
    }
    const coloring::PictureState& pictureState(int number) const {
        assert(number >= 1 && number <= coloring::kPictureCount);
        return pictures_[static_cast<std::size_t>(number - 1)];
    }

    // The drawing boards' state: pen, canvas and stroke layer of each.
    drawing::DrawingBoard& drawBoard() { return draw_; }
    drawing::DrawingBoard& draw2Board() { return draw2_; }
    const drawing::DrawingBoard& drawBoard() const { return draw_; }
    const drawing::DrawingBoard& draw2Board() const { return draw2_; }

  private:
    void registerEntryHooks();

    // One per picture, unset at start-up: set by the picture's handlers and
    // entry hook and never reset, so a colour survives leaving the picture.
    std::array<coloring::PictureState, coloring::kPictureCount> pictures_;

    // The two drawing boards: "draw" (frame 109) and "draw2" (frame 110).
    drawing::DrawingBoard draw_{*this, drawing::kDrawBoard};
    drawing::DrawingBoard draw2_{*this, drawing::kDraw2Board};
};

} // namespace app
