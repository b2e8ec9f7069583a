#include "coloring/PictureScreen.h"

#include "coloring/ColoringHandlers.h"
#include "coloring/PictureScreenNames.h"

namespace coloring {

namespace {

// A member of the picture's family: the stem followed by the picture's
// suffix, if it has one ("setCurrentColor", "setCurrentColor1").
std::string memberName(std::string_view stem, const PictureEntry& entry) {
    std::string name(stem);
    if (entry.suffix)
        name += std::to_string(*entry.suffix);
    return name;
}

} // namespace

void bindPictureScreen(PictureHost& host, const PictureEntry& entry) {
    using engine::PointerEvent;
    using engine::PointerEventType;

    // Every object below is absent only in artwork that fails the artwork
    // check (which runs this hook to find out), so a missing one is skipped.
    host.bindClick(kBackControl, shell::showScreenHandlerName(entry.menuPage),
                   [&host, page = entry.menuPage] { host.showScreen(page); });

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
                [&picture](const PointerEvent& e) { setCurrentColor(picture, e); }, paletteHandler);
        }
    }

    for (const std::string& name : entry.areas) {
        host.bind(name, PointerEventType::Click, "areaOnClick",
                  [&picture](const PointerEvent& e) { areaOnClick(picture, e); });
    }
}

} // namespace coloring
