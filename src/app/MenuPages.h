#pragma once
// The seven picture-menu pages "pg1" to "pg7" of "coloring", six thumbnails
// each in catalogue order.

#include "shell/ScreenHost.h"

namespace app {

// Entry hook of menu page `page` (1 to 7). Page 1 ends the play run into the
// colouring book, so it stops playback first; the others are reached only by
// showScreen, which has stopped already. Binds home_btn, next_btn (pages 1 to
// 6), perv_btn (pages 2 to 7) and the page's thumbnails.
void bindMenuPage(shell::ScreenHost& host, int page);

} // namespace app
