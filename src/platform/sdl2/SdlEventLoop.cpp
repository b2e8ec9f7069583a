#include "platform/sdl2/SdlEventLoop.h"

#include <chrono>
#include <cmath>
#include <iostream>

namespace sdl {

namespace {

double nowSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

} // namespace

EventLoop::EventLoop(app::App& app, Screen& screen)
    : app_(app), screen_(screen), painter_(app), clock_(app.frameRate()) {}

int EventLoop::run() {
    if (!repaint())
        return fail(error_);
    for (;;) {
        SDL_Event event;
        bool have = false;
        if (app_.wantsTicks()) {
            if (!clock_.running())
                clock_.start(nowSeconds());
            const double wait = clock_.untilNext(nowSeconds());
            // Rounded up, so the loop never wakes just before a tick and spins.
            have = wait > 0 ? SDL_WaitEventTimeout(&event, int(std::ceil(wait * 1000))) != 0
                            : SDL_PollEvent(&event) != 0;
        } else {
            clock_.stop();
            if (SDL_WaitEvent(&event) == 0)
                return fail(std::string("waiting for events failed: ") + SDL_GetError());
            have = true;
        }
        // Every pending event is handled before painting, so a burst of
        // pointer moves costs one repaint.
        while (have) {
            if (handle(event) == Step::Quit)
                return 0;
            have = SDL_PollEvent(&event) != 0;
        }
        if (!error_.empty())
            return fail(error_);
        runDueTicks();
        if (!repaint())
            return fail(error_);
    }
}

void EventLoop::runDueTicks() {
    if (!app_.wantsTicks()) {
        clock_.stop();
        return;
    }
    // Playback that a pointer event just started waits one period for its
    // first tick, as the frame it entered has not been seen yet.
    if (!clock_.running())
        clock_.start(nowSeconds());
    const int due = clock_.due(nowSeconds());
    for (int i = 0; i < due && app_.wantsTicks(); ++i)
        app_.tick();
}

EventLoop::Step EventLoop::handle(const SDL_Event& event) {
    using platform::PointerSource;
    switch (event.type) {
    case SDL_QUIT:
        return Step::Quit;
    case SDL_WINDOWEVENT:
        if (event.window.windowID == screen_.windowId())
            handleWindow(event.window);
        break;
    case SDL_RENDER_TARGETS_RESET:
        repaintAll_ = true;
        break;
    case SDL_RENDER_DEVICE_RESET:
        // Every texture is gone with the device (an Android app sent to the
        // background, for one).
        screen_.syncSize(true, error_);
        repaintAll_ = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        cancelPress();
        break;
    // Mouse events that SDL made from touches are dropped, should the hint
    // set at start-up not be honoured: the finger events carry those touches.
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
            pointer_.press(PointerSource::mouse()))
            pointer(PointerPhase::Down, screen_.fromWindow(event.button.x, event.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && pointer_.move(PointerSource::mouse()))
            pointer(PointerPhase::Move, screen_.fromWindow(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
            pointer_.release(PointerSource::mouse()))
            pointer(PointerPhase::Up, screen_.fromWindow(event.button.x, event.button.y));
        break;
    case SDL_FINGERDOWN:
        if (event.tfinger.touchId != SDL_MOUSE_TOUCHID &&
            pointer_.press(PointerSource::finger(event.tfinger.fingerId)))
            pointer(PointerPhase::Down, screen_.fromNormalised(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        if (event.tfinger.touchId != SDL_MOUSE_TOUCHID &&
            pointer_.move(PointerSource::finger(event.tfinger.fingerId)))
            pointer(PointerPhase::Move, screen_.fromNormalised(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (event.tfinger.touchId != SDL_MOUSE_TOUCHID &&
            pointer_.release(PointerSource::finger(event.tfinger.fingerId)))
            pointer(PointerPhase::Up, screen_.fromNormalised(event.tfinger.x, event.tfinger.y));
        break;
    default:
        for (const auto& [type, handler] : userHandlers_)
            if (event.type == type)
                handler();
        break;
    }
    return Step::Continue;
}

void EventLoop::handleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        cancelPress();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: // the pixel density may differ
    case SDL_WINDOWEVENT_EXPOSED:
        if (screen_.syncSize(false, error_))
            repaintAll_ = true;
        presentAgain_ = true;
        break;
    default:
        break;
    }
}

bool EventLoop::repaint() {
    // Minimised: the app's damage stays with it until there is a drawable.
    if (!screen_.drawable())
        return true;
    const platform::DeviceRect painted =
        painter_.paint(screen_.buffer(), screen_.viewport(),
                       repaintAll_ ? platform::Repaint::Full : platform::Repaint::Damaged);
    repaintAll_ = false;
    if (painted.empty() && !presentAgain_)
        return true;
    presentAgain_ = false;
    return screen_.upload(painted, error_) && screen_.present(error_);
}

int EventLoop::fail(const std::string& error) {
    std::cerr << "colouring_book: " << error << '\n';
    return 1;
}

void EventLoop::cancelPress() {
    // The press ends where the pointer was last seen, so a stroke ends
    // cleanly and no press stays held down that would block new ones.
    if (pointer_.cancel())
        pointer(PointerPhase::Up, lastDevicePoint_);
}

void EventLoop::pointer(PointerPhase phase, engine::Point device) {
    lastDevicePoint_ = device;
    for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it) {
        platform::Overlay& overlay = **it;
        const bool taken = phase == PointerPhase::Down   ? overlay.pointerDown(device)
                           : phase == PointerPhase::Move ? overlay.pointerMove(device)
                                                         : overlay.pointerUp(device);
        if (taken)
            return;
    }
    const engine::Point stage = toStage(device);
    switch (phase) {
    case PointerPhase::Down:
        app_.pointerDown(stage);
        break;
    case PointerPhase::Move:
        app_.pointerMove(stage);
        break;
    case PointerPhase::Up:
        app_.pointerUp(stage);
        break;
    }
}

engine::Point EventLoop::toStage(engine::Point device) {
    lastPoint_ = screen_.viewport().toStage(device);
    return lastPoint_;
}

} // namespace sdl
