// The app on SDL2: opens the window, builds the app from the artwork
// embedded in the executable, and runs the event loop.

#include "ads/DebugTrace.h"
#include "app/App.h"
#include "engine/artwork/EmbeddedArtwork.h"
#include "platform/adsdk/BannerAds.h"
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
    if (!created) {
        std::cerr << "colouring_book: the artwork cannot run the app:\n";
        for (const std::string& error : created.error())
            std::cerr << "  " << error << '\n';
        return 1;
    }
    app::App& theApp = **created;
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
    sdl::Screen& screen = *std::get<std::unique_ptr<sdl::Screen>>(opened);
    sdl::EventLoop loop(theApp, screen);

    // The banner: the SDK's worker wakes this loop with a user event, and
    // each such event delivers the SDK's waiting events on this thread.
    const Uint32 adEvent = SDL_RegisterEvents(1);
    adsdk::AdSdkConfig adConfig;
    if (adEvent != Uint32(-1)) {
        adConfig.wake = [adEvent] {
            SDL_Event wake{};
            wake.type = adEvent;
            SDL_PushEvent(&wake);
        };
    }
    adConfig.openUrl = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
    ads::StderrTrace trace;
    adsdk::BannerAds banner(theApp.artwork(), std::move(adConfig), trace);
    if (!banner.error().empty())
        std::cerr << "colouring_book: no banner: " << banner.error() << '\n';
    banner.sdk().overlay().setDensity(screen.density());
    loop.addOverlay(banner.sdk().overlay());
    if (adEvent != Uint32(-1)) {
        loop.onUserEvent(adEvent, [&banner, &screen] {
            banner.sdk().overlay().setDensity(screen.density());
            banner.sdk().pump();
        });
    }
    return loop.run();
}
