#include "app/MenuPages.h"

#include "app/Screens.h"
#include "coloring/PictureCatalogue.h"
#include "shell/FrameMap.h"

#include <cassert>

namespace app {

void bindMenuPage(shell::ScreenHost& host, int page) {
    assert(page >= 1 && page <= shell::kMenuPageCount);
    if (page == 1)
        host.stopPlayback();
    host.bindClick(screens::kHomeButton,
                   shell::playSequenceHandlerName(shell::kHome, shell::kHomeMenuFrame), [&host] {
                       host.sounds().play(shell::Sound::Tap);
                       host.playSequence(shell::kHome, shell::kHomeMenuFrame);
                   });
    if (page < shell::kMenuPageCount) {
        const std::string_view next = shell::menuPageLabel(page + 1);
        host.bindClick(screens::kNextButton, shell::showScreenHandlerName(next), [&host, next] {
            host.sounds().play(shell::Sound::PageTurn);
            host.showScreen(next);
        });
    }
    if (page > 1) {
        const std::string_view prev = shell::menuPageLabel(page - 1);
        host.bindClick(screens::kPrevButton, shell::showScreenHandlerName(prev), [&host, prev] {
            host.sounds().play(shell::Sound::PageTurn);
            host.showScreen(prev);
        });
    }
    const auto& catalogue = coloring::pictureCatalogue();
    const int first = (page - 1) * shell::kPicturesPerPage;
    for (int i = first; i < first + shell::kPicturesPerPage; ++i) {
        const coloring::PictureEntry& entry = catalogue[static_cast<std::size_t>(i)];
        host.bindClick(entry.thumbnail, shell::showScreenHandlerName(entry.label), [&host, &entry] {
            host.sounds().play(shell::Sound::Tap);
            host.showScreen(entry.label);
        });
    }
}

} // namespace app
