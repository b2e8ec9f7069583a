#pragma once
// The app's one event loop: ticks at the frame rate while the app plays,
// pointer events from the mouse and from touch, and painting only what
// changed. While the app is stopped it blocks in SDL_WaitEvent, so a still
// screen costs no CPU.

#include "app/App.h"
#include "platform/common/FrameClock.h"
#include "platform/common/FramePainter.h"
#include "platform/common/PrimaryPointer.h"
#include "platform/sdl2/SdlScreen.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sdl {

class EventLoop {
  public:
    EventLoop(app::App& app, Screen& screen);

    // Overlays draw above the stage in the order added and see pointer
    // events before the app, the last added first; each must outlive the loop.
    void addOverlay(platform::Overlay& overlay) {
        painter_.addOverlay(overlay);
        overlays_.push_back(&overlay);
    }
    // Runs `handler` on the loop's thread for every event of a type from
    // SDL_RegisterEvents, which another thread may push to wake the loop
    // (the advertising SDK's events, say).
    void onUserEvent(Uint32 type, std::function<void()> handler) {
        userHandlers_.emplace_back(type, std::move(handler));
    }

    // Runs until the window is closed. Returns the process exit code; on an
    // SDL failure it prints the reason to stderr and returns 1.
    int run();

  private:
    enum class Step { Continue, Quit };

    Step handle(const SDL_Event& event);
    void handleWindow(const SDL_WindowEvent& event);
    void runDueTicks();
    // Repaints what changed and shows it. False on an SDL failure, with the
    // reason in error_.
    bool repaint();
    // Reports an error; returns the exit code.
    int fail(const std::string& error);

    void cancelPress();
    enum class PointerPhase { Down, Move, Up };
    // Offers a pointer event to the overlays, then to the app.
    void pointer(PointerPhase phase, engine::Point device);
    // Maps a device point to the stage and remembers it as the pointer's
    // last position.
    engine::Point toStage(engine::Point device);

    app::App& app_;
    Screen& screen_;
    platform::FramePainter painter_;
    platform::FrameClock clock_;
    platform::PrimaryPointer pointer_;
    bool repaintAll_ = true;    // the bitmap is new or the texture lost its contents
    bool presentAgain_ = false; // the window needs showing though nothing changed
    engine::Point lastPoint_;
    engine::Point lastDevicePoint_;
    std::vector<platform::Overlay*> overlays_;
    std::vector<std::pair<Uint32, std::function<void()>>> userHandlers_;
    std::string error_;
};

} // namespace sdl
