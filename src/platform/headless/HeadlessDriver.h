#pragma once
// Runs the app core without a window, for tests, benchmarks and the
// screenshot tool. It plays the part of a platform: it feeds ticks and
// pointer events to app::App and renders the stage into a bitmap. Nothing in
// it sleeps or reads a clock: one tick() is one frame of the artwork's frame
// rate, however fast it runs.
//
// Depends on the app core and the engine; never includes a window system.

#include "engine/artwork/ArtworkData.h"
#include "engine/geom/Color.h"
#include "engine/geom/Geometry.h"
#include "engine/gfx/ImageBuffer.h"
#include "platform/common/FramePainter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {
class App;
class AppRoot;
} // namespace app

namespace engine {
class DisplayObject;
}

namespace headless {

class HeadlessDriver {
  public:
    // The same colours the platforms paint around the stage when the
    // device's shape differs from it, and beneath the stage's artwork.
    static constexpr engine::Rgb24 kLetterboxColor = platform::FramePainter::kLetterbox.rgb24();
    static constexpr engine::Rgb24 kStageColor = platform::FramePainter::kStageColor.rgb24();
    // Upper bound of ticks settle() runs before giving up.
    static constexpr int kSettleTickLimit = 1000;

    // Runs the artwork embedded in this executable (link artwork_embedded).
    // Throws std::runtime_error listing every problem when the artwork cannot
    // run the app.
    HeadlessDriver();
    // Runs the given compiled artwork bytes (test fixtures); throws as above.
    explicit HeadlessDriver(std::span<const std::uint8_t> artworkBytes);
    // Encodes `art` and runs it; throws as above.
    static HeadlessDriver fromArtwork(const engine::Artwork& art);

    ~HeadlessDriver();
    HeadlessDriver(HeadlessDriver&&) noexcept;
    HeadlessDriver& operator=(HeadlessDriver&&) noexcept;

    app::App& app() { return *app_; }
    app::AppRoot& root();
    const app::AppRoot& root() const;

    // Time. The app enters frame 1 on creation; each tick advances playback
    // by one frame when it runs.
    void tick(int count = 1);
    // Runs at the start of every tick, as a platform's loop delivers other
    // events between frames (the advertising SDK's pump, say).
    void setTickHook(std::function<void()> hook) { tickHook_ = std::move(hook); }
    // Drawn above the stage by renderToImage, in the order added; each must
    // outlive the driver.
    void addOverlay(platform::Overlay& overlay) { overlays_.push_back(&overlay); }
    // Ticks until playback stops; returns the number of ticks run. Throws
    // std::runtime_error when playback still runs after kSettleTickLimit.
    int settle();

    // Sequencer state.
    int currentFrame() const;
    std::string currentLabel() const;    // empty when the frame has none
    std::string currentSequence() const; // empty before the first frame
    bool playing() const;

    // The object placed under `name` on the current frame; null when absent.
    engine::DisplayObject* named(std::string_view name) const;

    // A stage point at which hit testing gives the named object (or one of
    // its descendants) as the target: the centre of its stage bounds when
    // that works, else the first point of a grid scanned over its bounds.
    // nullopt when the name is absent or the object cannot be hit anywhere.
    std::optional<engine::Point> tapPoint(std::string_view name) const;
    // A press and a release at tapPoint(name). Returns false, sending
    // nothing, when there is no such point.
    bool tryTap(std::string_view name);
    // As tryTap, but throws std::runtime_error naming the object and the
    // current frame when it cannot be tapped.
    void tap(std::string_view name);
    // A press and a release at a stage point.
    void tapAt(engine::Point stage);

    // The single pointer, in stage units.
    void press(engine::Point stage);
    void move(engine::Point stage);
    void release(engine::Point stage);

    // Renders the whole stage into a deviceWidth x deviceHeight bitmap, the
    // stage fitted uniformly and centred, kLetterboxColor outside it.
    engine::ImageBuffer renderToImage(int deviceWidth, int deviceHeight) const;
    // renderToImage at the stage's own size.
    engine::ImageBuffer renderStage() const;
    // Writes renderToImage(deviceWidth, deviceHeight) as a PNG; returns an
    // error text naming the path, empty on success.
    std::string savePng(const std::string& path, int deviceWidth, int deviceHeight) const;

  private:
    explicit HeadlessDriver(std::unique_ptr<app::App> app);

    std::unique_ptr<app::App> app_;
    std::function<void()> tickHook_;
    std::vector<platform::Overlay*> overlays_;
};

} // namespace headless
