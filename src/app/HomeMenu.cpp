#include "app/HomeMenu.h"

#include "app/AppRoot.h"
#include "app/Screens.h"

namespace app {

void bindHomeMenu(AppRoot& root) {
    root.stopPlayback();
    root.bindClick(screens::kColorButton, [&root] { root.playSequence(screens::kColoring, 1); });
    root.bindClick(screens::kDrawButton, [&root] { root.playSequence(screens::kDrawing, 1); });
}

} // namespace app
