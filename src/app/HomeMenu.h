#pragma once
// The home menu: frame 38 of "home", where the app rests after the intro and
// after every return home.

namespace app {

class AppRoot;

// Entry hook of the home menu: stops playback, then binds color_btn to the
// colouring book and draw_btn to the drawing board.
void bindHomeMenu(AppRoot& root);

} // namespace app
