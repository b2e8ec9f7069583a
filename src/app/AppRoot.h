#pragma once
// The one root object of the app. It shows every screen as a frame of the
// artwork's root clip, owns the state of every screen for the whole run and
// registers the entry-hook table that binds each screen's controls. All
// navigation is one of its moves: showScreen, playSequence, stopPlayback.
// The screens reach it only as their host (shell::ScreenHost, and
// coloring::PictureHost for the pictures' state).

#include "coloring/PictureCatalogue.h"
#include "coloring/PictureHost.h"
#include "coloring/PictureState.h"
#include "drawing/DrawingBoard.h"
#include "effects/LiveLayer.h"
#include "engine/artwork/ArtworkData.h"
#include "engine/timeline/TimelineClip.h"

#include <array>
#include <cassert>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Run: the app itself. Check: a root that only enters frames to run their
// entry hooks against the artwork; it makes no move and records every name
// a hook looks up or binds that the frame lacks.
enum class HostMode { Run, Check };

// A name an entry hook addressed on a frame that does not carry it.
struct MissingName {
    int frame = 0;
    std::string_view label; // the screen's label from the frame map; empty for the home menu
    std::string name;
    bool operator==(const MissingName&) const = default;
};

class AppRoot final : public engine::TimelineClip, public coloring::PictureHost {
  public:
    // Builds over art.clips[0] and registers the entry-hook table; no frame is
    // entered until start(). The artwork must have a root clip with at least
    // the frame map's frames, and outlive the root.
    explicit AppRoot(const engine::Artwork& art, HostMode mode = HostMode::Run);
    ~AppRoot() override;

    HostMode mode() const { return mode_; }

    // Enters frame 1 of "home" and plays.
    void start();

    // Check mode: enters global frame `frame`, stopped, which runs its entry
    // hook as at run time; misses are added to missingNames().
    void enterToCheck(int frame);
    const std::vector<MissingName>& missingNames() const { return missing_; }

    // shell::ScreenHost. In check mode the moves do nothing: a hook that
    // stops playback or a handler run by mistake cannot move the check on.
    engine::DisplayObject* find(std::string_view name) override;
    bool checkingArtwork() const override { return mode_ == HostMode::Check; }
    engine::DisplayObject& addOnTop(std::unique_ptr<engine::DisplayObject> obj) override;
    std::unique_ptr<engine::DisplayObject> removeAdded(const engine::DisplayObject& obj) override;
    void showScreen(std::string_view label) override;
    void playSequence(std::string_view scene, int frame) override;
    void stopPlayback() override;
    shell::SoundCues& sounds() override { return *sounds_; }
    engine::Rect stageRect() const override { return stage_; }
    // The platform's sounds; null for none. They must outlive the root.
    void setSoundCues(shell::SoundCues* cues) { sounds_ = cues ? cues : &silence_; }

    // The live layers the screens have added on top (effects::LiveLayer):
    // one tick for each, whether any animates, and what the pointer holds
    // pressed or has let go.
    void tickLiveLayers();
    bool liveLayersAnimating() const;
    bool hasLiveLayers() const;
    void showPressed(const engine::DisplayObject* pressed);
    void pointerReleased();

    // The boards' replays of a long drawing after a resize: whether one
    // runs, and a step of each between frames.
    bool boardsReplaying() const { return draw_.replaying() || draw2_.replaying(); }
    void advanceBoardReplays() {
        draw_.advanceReplay();
        draw2_.advanceReplay();
    }

    // The intro's jingle is owed from start() until the first tick, when
    // the platform has set its sounds and the intro starts to move.
    void playOwedIntroCue();

    int currentFrame() const { return timeline().currentFrame(); }
    bool playing() const { return timeline().playing(); }

    // The state of picture `number` (1 to 42) of the catalogue.
    coloring::PictureState& pictureState(int number) override {
        assert(number >= 1 && number <= coloring::kPictureCount);
        return pictures_[static_cast<std::size_t>(number - 1)];
    }
    const coloring::PictureState& pictureState(int number) const {
        assert(number >= 1 && number <= coloring::kPictureCount);
        return pictures_[static_cast<std::size_t>(number - 1)];
    }

    const effects::SparkleStars* sparkleStars() const override { return &sparkleStars_; }

    // The drawing boards' state: pen, canvas and stroke layer of each.
    drawing::DrawingBoard& drawBoard() { return draw_; }
    drawing::DrawingBoard& draw2Board() { return draw2_; }
    const drawing::DrawingBoard& drawBoard() const { return draw_; }
    const drawing::DrawingBoard& draw2Board() const { return draw2_; }

  private:
    void registerEntryHooks();
    // Calls f on each live layer added on top, bottom to top.
    template <class F> void forEachLiveLayer(F&& f) const;

    HostMode mode_;
    std::vector<MissingName> missing_;
    shell::SilentSoundCues silence_;
    engine::Rect stage_;
    shell::SoundCues* sounds_ = &silence_;
    bool introCueOwed_ = false;

    // One per picture, unset at start-up: set by the picture's handlers and
    // entry hook and never reset, so a colour survives leaving the picture.
    std::array<coloring::PictureState, coloring::kPictureCount> pictures_;
    // What the sparkles' stars are composited from, kept across visits.
    effects::SparkleStars sparkleStars_;

    // The two drawing boards: "draw" (frame 109) and "draw2" (frame 110).
    drawing::DrawingBoard draw_{*this, drawing::kDrawBoard};
    drawing::DrawingBoard draw2_{*this, drawing::kDraw2Board};
};

} // namespace app
