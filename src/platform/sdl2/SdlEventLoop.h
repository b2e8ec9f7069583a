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

#include <string>

namespace sdl {

class EventLoop {
  public:
    EventLoop(app::App& app, Screen& screen);

    // Overlays draw above the stage in the order added; each must outlive
    // the loop.
    void addOverlay(platform::Overlay& overlay) { painter_.addOverlay(overlay); }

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
    std::string error_;
};

} // namespace sdl
