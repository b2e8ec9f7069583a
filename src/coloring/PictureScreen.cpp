#include "coloring/PictureScreen.h"

#include "app/AppRoot.h"
#include "coloring/ColoringHandlers.h"
#include "coloring/PictureScreenNames.h"

namespace coloring {

void bindPictureScreen(app::AppRoot& root, const PictureEntry& entry) {
    using engine::PointerEvent;
    using engine::PointerEventType;

    // Every object below is absent only in artwork that fails the artwork
    // check, so a missing one is skipped rather than reported here.
    if (engine::DisplayObject* back = root.named(kBackControl)) {
        back->on(PointerEventType::Click,
                 [&root, page = entry.menuPage](const PointerEvent&) { root.showScreen(page); });
    }

    // The state outlives every screen, so the handlers may hold it.
    PictureState& picture = root.pictureState(entry.number);
    picture.arrColors.clear();
    for (int n = 1; n <= kSwatchCount; ++n)
        picture.arrColors.emplace_back(root.named(swatchName(n)));
    for (picture.i = 0; picture.i < static_cast<int>(picture.arrColors.size()); ++picture.i) {
        if (engine::DisplayObject* swatch =
                picture.arrColors[static_cast<std::size_t>(picture.i)].get()) {
            swatch->on(PointerEventType::Click,
                       [&picture](const PointerEvent& e) { setCurrentColor(picture, e); });
        }
    }

    for (const std::string& name : entry.areas) {
        if (engine::DisplayObject* area = root.named(name)) {
            area->on(PointerEventType::Click,
                     [&picture](const PointerEvent& e) { areaOnClick(picture, e); });
        }
    }
}

} // namespace coloring
