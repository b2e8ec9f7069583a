#include "app/MenuPages.h"

#include "app/AppRoot.h"
#include "app/Screens.h"
#include "coloring/PictureCatalogue.h"

#include <cassert>

namespace app {

void bindMenuPage(AppRoot& root, int page) {
    assert(page >= 1 && page <= screens::kMenuPageCount);
    if (page == 1)
        root.stopPlayback();
    root.bindClick(screens::kHomeButton,
                   [&root] { root.playSequence(screens::kHome, screens::kHomeMenuFrame); });
    if (page < screens::kMenuPageCount) {
        const std::string_view next = screens::menuPageLabel(page + 1);
        root.bindClick(screens::kNextButton, [&root, next] { root.showScreen(next); });
    }
    if (page > 1) {
        const std::string_view prev = screens::menuPageLabel(page - 1);
        root.bindClick(screens::kPrevButton, [&root, prev] { root.showScreen(prev); });
    }
    const auto& catalogue = coloring::pictureCatalogue();
    const int first = (page - 1) * coloring::kPicturesPerPage;
    for (int i = first; i < first + coloring::kPicturesPerPage; ++i) {
        const coloring::PictureEntry& entry = catalogue[static_cast<std::size_t>(i)];
        root.bindClick(entry.thumbnail, [&root, &entry] { root.showScreen(entry.label); });
    }
}

} // namespace app
