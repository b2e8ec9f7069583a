#pragma once
// The whole app as the platform layer sees it: decode the artwork, build
// AppRoot, then feed it ticks and pointer events and draw it. The SDL2
// platform and the headless driver both drive the app only through this.

#include "engine/artwork/ArtworkData.h"
#include "engine/base/Result.h"
#include "engine/display/Damage.h"
#include "engine/display/Stage.h"
#include "engine/gfx/Renderer.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {
class TimelineClip;
}

namespace shell {
class SoundCues;
}

namespace app {

class AppRoot;

class App final : public engine::DamageListener {
  public:
    // How much of the artwork create() checks: every screen (entering each
    // to find every label, sequence and instance name the app needs), or
    // only that it decodes, for artwork the build has already checked
    // screen by screen (the embedded artwork, which check_artwork ran on).
    enum class Check { Screens, DecodeOnly };

    // Decodes the artwork and checks it holds every label, sequence and
    // instance name the app needs; on success builds AppRoot and enters frame
    // 1 (the intro plays). On failure returns every problem found, each naming
    // the file and the frame or name concerned.
    static engine::Result<std::unique_ptr<App>, engine::Errors>
    create(std::span<const std::uint8_t> artworkBytes, Check check = Check::Screens);
    ~App() override;

    const engine::Artwork& artwork() const { return artwork_; }
    double frameRate() const { return artwork_.frameRate; }
    double stageWidth() const { return artwork_.stageWidth; }
    double stageHeight() const { return artwork_.stageHeight; }
    // The stage and the backgrounds drawn around it (stage units): what a
    // device of any shape shows.
    engine::Rect artBounds() const { return artwork_.artBounds(); }

    // Where the screens' sounds go (see shell/SoundCues.h); null for none.
    // The cues must outlive the app.
    void setSoundCues(shell::SoundCues* cues);
    // Those sounds, or silent ones when none are set: for the platform's own
    // parts above the stage (the banner's gate) to be heard the same way.
    shell::SoundCues& sounds();

    AppRoot& root() { return *root_; }
    const AppRoot& root() const { return *root_; }
    // The root as a display object, for the platforms, which draw it, hit
    // test it and find its named objects without knowing the app's type.
    engine::TimelineClip& displayRoot();
    const engine::TimelineClip& displayRoot() const;
    engine::Stage& stage() { return *stage_; }

    // One tick of the frame rate: the root's playback, then every playing
    // clip placed on its frame, then the screens' running effects and a
    // step of a board's replay.
    void tick();
    // Whether ticks change anything now (the root or a clip on its frame is
    // playing, a screen's effect runs, or a board replays its drawing).
    // While false the platform may sleep until the next input.
    bool wantsTicks() const;

    void pointerDown(engine::Point stage);
    void pointerMove(engine::Point stage);
    void pointerUp(engine::Point stage);
    // The press ends without a release (focus lost, the system took the
    // pointer): a stroke ends where last seen, nothing is clicked and no
    // control stays looking pressed.
    void pointerCancel();

    // What changed since the last call (empty when nothing changed); the
    // whole stage after a frame change.
    engine::Damage takeDamageRegion();

    // Draws the stage with stageToDevice mapping stage units to device pixels.
    // The caller clears the background and sets any clip.
    void render(engine::Renderer& renderer, const engine::Affine& stageToDevice) const;

    // The frames of the screens the one shown now leads to with a tap or
    // two, whose first paint may be prepared while it stands: a menu page's
    // six pictures, on the page and on each of them (the way back leads to
    // the others); none for other screens.
    std::vector<int> framesAhead() const;
    // Draws what entering `frame` shows of the artwork, built afresh from it:
    // the screen before any of its state (a picture unfilled). Reads only
    // the artwork, which never changes, so any thread may call it while the
    // app runs.
    void renderFrameAhead(int frame, engine::Renderer& renderer,
                          const engine::Affine& stageToDevice) const;

    void damaged(const engine::Rect& stageRect) override;
    void damagedOutline(engine::DamagedOutline outline, const engine::Rect& stageBounds) override;

  private:
    App() = default;
    // Tells the screens' live layers whether the pointer holds its press
    // target, which the display tree marks only on buttons.
    void followPress(engine::Point stage);
    // The press is over, released or cancelled: the screens' layers stop
    // showing it and forget its target.
    void endPress();

    engine::Artwork artwork_;
    std::unique_ptr<AppRoot> root_;
    std::unique_ptr<engine::Stage> stage_;
    engine::Damage damage_;
    const engine::DisplayObject* pressed_ = nullptr;
    std::weak_ptr<const void> pressedAlive_;
    bool pressShown_ = false;
};

} // namespace app
