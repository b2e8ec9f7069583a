#include "app/PictureScreenHook.h"

#include "app/AppRoot.h"

namespace app {

void bindPictureScreen(AppRoot& /*root*/, const coloring::PictureEntry& /*entry*/) {
    // Picture screens are not interactive yet: the colouring book binds
    // home2_btn, the swatches and the areas here.
}

} // namespace app
