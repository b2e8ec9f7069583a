#pragma once
// The home menu: frame 38 of "home", where the app rests after the intro and
// after every return home.

#include "shell/ScreenHost.h"

namespace app {

// Entry hook of the home menu: stops playback, then binds color_btn to the
// colouring book and draw_btn to the drawing board.
void bindHomeMenu(shell::ScreenHost& host);

} // namespace app
