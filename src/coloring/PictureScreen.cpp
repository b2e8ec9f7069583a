#include "coloring/PictureScreen.h"

#include "coloring/ColoringHandlers.h"
#include "coloring/PictureFeedback.h"
#include "coloring/PictureScreenNames.h"
#include "effects/ObjectRef.h"

namespace coloring {

namespace {

using FeedbackRef = effects::ObjectRef<PictureFeedback>;

// A member of the picture's family: the stem followed by the picture's
// suffix, if it has one ("setCurrentColor", "setCurrentColor1").
std::string memberName(std::string_view stem, const PictureEntry& entry) {
    std::string name(stem);
    if (entry.suffix)
        name += std::to_string(*entry.suffix);
    return name;
}

// The area handler, as bound: the fill itself is areaOnClick's alone; a
// change of the target's colour transform tells that it filled, which the
// child then sees and hears.
void fillAndShow(PictureHost& host, const PictureState& picture, const FeedbackRef& feedback,
                 std::size_t areaIndex, const engine::PointerEvent& e) {
    const engine::DisplayObject* target = e.target;
    const std::weak_ptr<const void> alive =
        target ? target->lifetime() : std::weak_ptr<const void>();
    const engine::ColorTransform before =
        target ? target->colorTransform() : engine::ColorTransform{};
    areaOnClick(picture, e);
    if (!target || alive.expired() || target->colorTransform() == before)
        return;
    host.sounds().play(shell::Sound::Pop);
    PictureFeedback* layer = feedback.get();
    if (layer && layer->filled(areaIndex, e.stagePoint,
                               target->localToStage().mapRect(target->localBounds())))
        host.sounds().play(shell::Sound::Reward);
}

} // namespace

void bindPictureScreen(PictureHost& host, const PictureEntry& entry) {
    using engine::PointerEvent;
    using engine::PointerEventType;

    // The layer showing the choice and the rewards sits above the artwork
    // for as long as the picture is shown.
    auto& layer = static_cast<PictureFeedback&>(
        host.addOnTop(std::make_unique<PictureFeedback>(entry.areas.size(), host.sparkleStars())));
    const FeedbackRef feedback(&layer);
    layer.setRoom(host.stageRect());

    // Every object below is absent only in artwork that fails the artwork
    // check (which runs this hook to find out), so a missing one is skipped.
    // Objects added on top survive the move, so the layer leaves first.
    host.bindClick(kBackControl, shell::showScreenHandlerName(entry.menuPage),
                   [&host, feedback, page = entry.menuPage] {
                       host.sounds().play(shell::Sound::Tap);
                       if (PictureFeedback* f = feedback.get())
                           host.removeAdded(*f);
                       host.showScreen(page);
                   });

    // The state outlives every screen, so the handlers may hold it.
    PictureState& picture = host.pictureState(entry.number);
    picture.arrColors.clear();
    for (int n = 1; n <= kSwatchCount; ++n)
        picture.arrColors.emplace_back(host.find(swatchName(n)));
    const std::string paletteHandler = memberName("setCurrentColor", entry);
    for (picture.i = 0; picture.i < static_cast<int>(picture.arrColors.size()); ++picture.i) {
        if (engine::DisplayObject* swatch =
                picture.arrColors[static_cast<std::size_t>(picture.i)].get()) {
            swatch->on(
                PointerEventType::Click,
                [&host, &picture, feedback](const PointerEvent& e) {
                    setCurrentColor(picture, e);
                    host.sounds().play(shell::Sound::Pick);
                    if (PictureFeedback* f = feedback.get())
                        f->showChoice(picture.currentColor, true);
                },
                paletteHandler);
        }
    }

    // The confetti plays over the picture: where its areas lie.
    engine::Rect drawing;
    for (std::size_t i = 0; i < entry.areas.size(); ++i) {
        const engine::DisplayObject* area =
            host.bind(entry.areas[i], PointerEventType::Click, "areaOnClick",
                      [&host, &picture, feedback, i](const PointerEvent& e) {
                          fillAndShow(host, picture, feedback, i, e);
                      });
        if (area)
            drawing = drawing.united(area->localToStage().mapRect(area->localBounds()));
    }

    layer.setPictureBounds(layer.localToStage().inverted().mapRect(drawing));
    // The swatches' colours are sampled by drawing each one alone; the
    // artwork check, which enters every picture at start-up, shows none.
    if (host.checkingArtwork())
        return;
    layer.setSwatches(picture.arrColors);
    layer.showChoice(picture.currentColor);
}

} // namespace coloring
