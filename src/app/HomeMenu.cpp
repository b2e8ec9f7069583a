#include "app/HomeMenu.h"

#include "app/Screens.h"
#include "shell/FrameMap.h"

namespace app {

void bindHomeMenu(shell::ScreenHost& host) {
    host.stopPlayback();
    host.bindClick(screens::kColorButton, shell::playSequenceHandlerName(shell::kColoring, 1),
                   [&host] {
                       host.sounds().play(shell::Sound::Tap);
                       host.playSequence(shell::kColoring, 1);
                   });
    host.bindClick(screens::kDrawButton, shell::playSequenceHandlerName(shell::kDrawing, 1),
                   [&host] {
                       host.sounds().play(shell::Sound::Tap);
                       host.playSequence(shell::kDrawing, 1);
                   });
}

} // namespace app
