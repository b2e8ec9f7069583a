#include "app/App.h"

#include "app/AppRoot.h"
#include "app/ArtworkRequirements.h"
#include "engine/artwork/ArtworkCodec.h"
#include "engine/display/HitTest.h"
#include "engine/display/Render.h"
#include "engine/timeline/ArtworkBuilder.h"
#include "shell/FrameMap.h"

#include <utility>

namespace app {

engine::Result<std::unique_ptr<App>, engine::Errors>
App::create(std::span<const std::uint8_t> artworkBytes, Check check) {
    engine::Result<engine::Artwork> decoded = engine::decodeArtwork(artworkBytes);
    if (!decoded)
        return engine::Errors{"compiled artwork: " + decoded.error().message};

    std::unique_ptr<App> app(new App());
    app->artwork_ = std::move(decoded).take();
    if (check == Check::Screens) {
        if (engine::Errors errors = checkArtwork(app->artwork_); !errors.empty())
            return errors;
    }

    // The root refers to the artwork, which stays put inside the App.
    app->root_ = std::make_unique<AppRoot>(app->artwork_);
    app->root_->setDamageListener(app.get());
    app->stage_ = std::make_unique<engine::Stage>(*app->root_);
    app->root_->start();
    return app;
}

App::~App() = default;

engine::TimelineClip& App::displayRoot() {
    return *root_;
}

const engine::TimelineClip& App::displayRoot() const {
    return *root_;
}

void App::setSoundCues(shell::SoundCues* cues) {
    root_->setSoundCues(cues);
}

shell::SoundCues& App::sounds() {
    return root_->sounds();
}

// The root moves first; the clips of its frame then take their own step,
// unless the root has just built them on a new frame, which shows their
// first frame now.
void App::tick() {
    root_->collectRetired();
    root_->playOwedIntroCue();
    const std::uint64_t entries = root_->frameEntries();
    root_->timeline().tick();
    if (root_->frameEntries() == entries)
        root_->tickNestedClips();
    root_->tickLiveLayers();
    root_->advanceBoardReplays();
}

bool App::wantsTicks() const {
    return root_->animating() || root_->liveLayersAnimating() || root_->boardsReplaying();
}

// Every event starts by freeing the objects of frames left during the last
// one: no handler of theirs can be running now.
void App::pointerDown(engine::Point stage) {
    root_->collectRetired();
    // The target as the stage will find it, taken before the press's
    // handlers run.
    const engine::DisplayObject* target = engine::hitTest(*root_, stage);
    pressed_ = target;
    pressedAlive_ = target ? target->lifetime() : std::weak_ptr<const void>();
    pressShown_ = false;
    stage_->pointerDown(stage);
    followPress(stage);
}

void App::pointerMove(engine::Point stage) {
    root_->collectRetired();
    stage_->pointerMove(stage);
    if (stage_->pointerIsDown())
        followPress(stage);
}

void App::endPress() {
    root_->collectRetired();
    if (pressShown_)
        root_->showPressed(nullptr);
    root_->pointerReleased();
    pressed_ = nullptr;
    pressedAlive_.reset();
    pressShown_ = false;
}

void App::pointerUp(engine::Point stage) {
    // Before the release's handlers: a click may leave the screen, and
    // takes its layers off first.
    endPress();
    stage_->pointerUp(stage);
}

void App::pointerCancel() {
    endPress();
    stage_->pointerCancel();
}

void App::followPress(engine::Point stage) {
    if (!pressed_ || pressedAlive_.expired() || !root_->hasLiveLayers())
        return;
    const bool over = engine::hitTest(*root_, stage) == pressed_;
    if (over == pressShown_)
        return;
    pressShown_ = over;
    root_->showPressed(over ? pressed_ : nullptr);
}

engine::Damage App::takeDamageRegion() {
    return std::exchange(damage_, {});
}

void App::render(engine::Renderer& renderer, const engine::Affine& stageToDevice) const {
    engine::renderObject(*root_, renderer, stageToDevice);
}

std::vector<int> App::framesAhead() const {
    const int frame = root_->currentFrame();
    int page = 0;
    if (frame >= shell::kFirstMenuPageFrame &&
        frame < shell::menuPageFrame(shell::kMenuPageCount + 1))
        page = frame - shell::kFirstMenuPageFrame + 1;
    else if (frame >= shell::kFirstPictureFrame && frame <= shell::kLastPictureFrame)
        page = shell::pictureMenuPage(frame - shell::kFirstPictureFrame + 1);
    std::vector<int> frames;
    if (page == 0)
        return frames;
    for (int i = 1; i <= shell::kPicturesPerPage; ++i)
        frames.push_back(shell::pictureFrame((page - 1) * shell::kPicturesPerPage + i));
    return frames;
}

void App::renderFrameAhead(int frame, engine::Renderer& renderer,
                           const engine::Affine& stageToDevice) const {
    // The root's own frame objects, drawn as the root draws its children
    // (the root itself sits untransformed on the stage).
    for (const auto& object : engine::buildFrame(artwork_, artwork_.clips.front(), frame))
        engine::renderObject(*object, renderer, stageToDevice);
}

void App::damaged(const engine::Rect& stageRect) {
    damage_.addRect(stageRect.intersected(artBounds()));
}

void App::damagedOutline(engine::DamagedOutline outline, const engine::Rect& stageBounds) {
    damage_.addOutline(std::move(outline), stageBounds.intersected(artBounds()));
}

} // namespace app
