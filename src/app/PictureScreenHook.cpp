#include "app/PictureScreenHook.h"

#include "app/AppRoot.h"
#include "coloring/PictureScreen.h"

namespace app {

void bindPictureScreen(AppRoot& root, const coloring::PictureEntry& entry) {
    coloring::bindPictureScreen(root, entry);
}

} // namespace app
