// The app on SDL2: opens the window, builds the app from the artwork
// embedded in the executable, and runs the event loop.

#include "app/App.h"
#include "engine/artwork/EmbeddedArtwork.h"
#include "platform/sdl2/SdlEventLoop.h"
#include "platform/sdl2/SdlHandles.h"
#include "platform/sdl2/SdlScreen.h"

#include <iostream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

int main(int /*argc*/, char* /*argv*/[]) {
    // One finger is one pointer: without these SDL would also turn each
    // touch into mouse events and each click into touch events, and the app
    // would see every press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    auto created = app::App::create(engine::embeddedArtworkBytes());
    if (auto* errors = std::get_if<std::vector<std::string>>(&created)) {
        std::cerr << "colouring_book: the artwork cannot run the app:\n";
        for (const std::string& error : *errors)
            std::cerr << "  " << error << '\n';
        return 1;
    }
    app::App& theApp = *std::get<std::unique_ptr<app::App>>(created);
    if (!(theApp.frameRate() > 0)) {
        std::cerr << "colouring_book: the artwork's frame rate is " << theApp.frameRate()
                  << "; it must be above 0\n";
        return 1;
    }

    sdl::Library library(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!library.ok()) {
        std::cerr << "colouring_book: cannot start SDL: " << SDL_GetError() << '\n';
        return 1;
    }
    auto opened = sdl::Screen::open("Colouring Book", theApp.stageWidth(), theApp.stageHeight());
    if (auto* error = std::get_if<std::string>(&opened)) {
        std::cerr << "colouring_book: " << *error << '\n';
        return 1;
    }
    sdl::EventLoop loop(theApp, *std::get<std::unique_ptr<sdl::Screen>>(opened));
    return loop.run();
}
