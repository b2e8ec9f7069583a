#include "platform/headless/HeadlessDriver.h"

#include "app/App.h"
#include "app/AppRoot.h"
#include "engine/artwork/ArtworkCodec.h"
#include "engine/artwork/EmbeddedArtwork.h"
#include "engine/display/HitTest.h"
#include "engine/gfx/RenderBackend.h"
#include "platform/common/Overlay.h"
#include "platform/common/StageViewport.h"

#include <stdexcept>

namespace headless {

namespace {

std::unique_ptr<app::App> createApp(std::span<const std::uint8_t> bytes) {
    auto created = app::App::create(bytes);
    if (auto* errors = std::get_if<std::vector<std::string>>(&created)) {
        std::string message = "the artwork cannot run the app:";
        for (const std::string& e : *errors)
            message += "\n  " + e;
        throw std::runtime_error(message);
    }
    return std::move(std::get<std::unique_ptr<app::App>>(created));
}

bool isSelfOrAncestor(const engine::DisplayObject& obj, const engine::DisplayObject* target) {
    for (const engine::DisplayObject* o = target; o; o = o->parent()) {
        if (o == &obj)
            return true;
    }
    return false;
}

// Cells per side of the grid scanned when an object's centre misses it.
constexpr int kScanCells = 24;

} // namespace

HeadlessDriver::HeadlessDriver() : HeadlessDriver(engine::embeddedArtworkBytes()) {}

HeadlessDriver::HeadlessDriver(std::span<const std::uint8_t> artworkBytes)
    : app_(createApp(artworkBytes)) {}

HeadlessDriver::HeadlessDriver(std::unique_ptr<app::App> app) : app_(std::move(app)) {}

HeadlessDriver HeadlessDriver::fromArtwork(const engine::Artwork& art) {
    const std::vector<std::uint8_t> bytes = engine::encodeArtwork(art);
    return HeadlessDriver(createApp(bytes));
}

HeadlessDriver::~HeadlessDriver() = default;
HeadlessDriver::HeadlessDriver(HeadlessDriver&&) noexcept = default;
HeadlessDriver& HeadlessDriver::operator=(HeadlessDriver&&) noexcept = default;

app::AppRoot& HeadlessDriver::root() {
    return app_->root();
}
const app::AppRoot& HeadlessDriver::root() const {
    return app_->root();
}

void HeadlessDriver::tick(int count) {
    for (int i = 0; i < count; ++i) {
        if (tickHook_)
            tickHook_();
        app_->tick();
    }
}

int HeadlessDriver::settle() {
    int ticks = 0;
    while (app_->wantsTicks()) {
        if (ticks == kSettleTickLimit) {
            throw std::runtime_error("playback still runs after " +
                                     std::to_string(kSettleTickLimit) + " ticks, at frame " +
                                     std::to_string(currentFrame()));
        }
        tick();
        ++ticks;
    }
    return ticks;
}

int HeadlessDriver::currentFrame() const {
    return root().timeline().currentFrame();
}

std::string HeadlessDriver::currentLabel() const {
    return std::string(root().timeline().currentLabel());
}

std::string HeadlessDriver::currentSequence() const {
    const engine::SequenceDef* s = root().timeline().currentSequence();
    return s ? s->name : std::string();
}

bool HeadlessDriver::playing() const {
    return root().playing();
}

engine::DisplayObject* HeadlessDriver::named(std::string_view name) const {
    return root().named(name);
}

std::optional<engine::Point> HeadlessDriver::tapPoint(std::string_view name) const {
    const engine::DisplayObject* obj = named(name);
    if (!obj)
        return std::nullopt;
    const engine::Rect bounds = obj->localToStage().mapRect(obj->localBounds());
    if (bounds.empty())
        return std::nullopt;
    const auto hits = [&](engine::Point p) {
        return isSelfOrAncestor(*obj, engine::hitTest(root(), p));
    };
    const engine::Point centre{bounds.x + bounds.w / 2, bounds.y + bounds.h / 2};
    if (hits(centre))
        return centre;
    for (int row = 0; row < kScanCells; ++row) {
        for (int col = 0; col < kScanCells; ++col) {
            const engine::Point p{bounds.x + bounds.w * (col + 0.5) / kScanCells,
                                  bounds.y + bounds.h * (row + 0.5) / kScanCells};
            if (hits(p))
                return p;
        }
    }
    return std::nullopt;
}

bool HeadlessDriver::tryTap(std::string_view name) {
    const std::optional<engine::Point> p = tapPoint(name);
    if (!p)
        return false;
    tapAt(*p);
    return true;
}

void HeadlessDriver::tap(std::string_view name) {
    if (tryTap(name))
        return;
    std::string where = "frame " + std::to_string(currentFrame());
    if (const std::string label = currentLabel(); !label.empty())
        where += " (\"" + label + "\")";
    const char* why =
        named(name) ? "is covered everywhere by other objects" : "is not on the current frame";
    throw std::runtime_error("cannot tap \"" + std::string(name) + "\" on " + where + ": it " +
                             why);
}

void HeadlessDriver::tapAt(engine::Point stage) {
    press(stage);
    release(stage);
}

void HeadlessDriver::press(engine::Point stage) {
    app_->pointerDown(stage);
}
void HeadlessDriver::move(engine::Point stage) {
    app_->pointerMove(stage);
}
void HeadlessDriver::release(engine::Point stage) {
    app_->pointerUp(stage);
}

engine::ImageBuffer HeadlessDriver::renderToImage(int deviceWidth, int deviceHeight) const {
    engine::ImageBuffer image(deviceWidth, deviceHeight);
    {
        const std::unique_ptr<engine::Renderer> renderer = engine::makeRenderer(image);
        const platform::StageViewport viewport(deviceWidth, deviceHeight, app_->stageWidth(),
                                               app_->stageHeight());
        renderer->clear(viewport.deviceArea().toRect(), engine::Color::fromRgb24(kLetterboxColor));
        const platform::DeviceRect stage = viewport.stageArea();
        if (!stage.empty()) {
            renderer->pushClip(stage.toRect());
            renderer->clear(stage.toRect(), engine::Color::fromRgb24(kStageColor));
            app_->render(*renderer, viewport.stageToDevice());
            renderer->popClip();
            for (const platform::Overlay* overlay : overlays_)
                overlay->render(*renderer, viewport);
        }
    }
    return image;
}

engine::ImageBuffer HeadlessDriver::renderStage() const {
    return renderToImage(static_cast<int>(app_->stageWidth()),
                         static_cast<int>(app_->stageHeight()));
}

std::string HeadlessDriver::savePng(const std::string& path, int deviceWidth,
                                    int deviceHeight) const {
    const engine::Status written = renderToImage(deviceWidth, deviceHeight).writePng(path);
    return written ? std::string() : path + ": " + written.error().message;
}

} // namespace headless
