#include "platform/sdl2/SdlEventLoop.h"

#include "platform/common/SteadyClock.h"

#include <cmath>
#include <iostream>

namespace platform::sdl2 {

namespace {

constexpr Uint32 kNoEvent = Uint32(-1);

} // namespace

EventLoop::EventLoop(platform::Host& host, Screen& screen, ScreenReport& screens)
    : host_(host), screen_(screen), screens_(screens), wakeEvent_(SDL_RegisterEvents(1)) {
    if (const int side = screen_.maxTextureSide(); side > 0 && side < host_.maxBitmapSide())
        host_.setMaxBitmapSide(side);
}

std::function<void()> EventLoop::waker() const {
    if (wakeEvent_ == kNoEvent)
        return {};
    return [type = wakeEvent_] {
        SDL_Event wake{};
        wake.type = type;
        SDL_PushEvent(&wake);
    };
}

int EventLoop::run() {
    if (engine::Status synced = syncDevice(true); !synced)
        return fail(synced.error().message);
    if (engine::Status shown = repaint(); !shown)
        return fail(shown.error().message);
    for (;;) {
        SDL_Event event;
        bool have = false;
        const platform::WaitHint wait = host_.waitHint(platform::steadySeconds());
        switch (wait.kind) {
        case platform::WaitHint::Kind::None:
            have = SDL_PollEvent(&event) != 0;
            break;
        case platform::WaitHint::Kind::Seconds:
            // Rounded up, so the loop never wakes just before a tick and spins.
            have = SDL_WaitEventTimeout(&event, int(std::ceil(wait.seconds * 1000))) != 0;
            break;
        case platform::WaitHint::Kind::Forever:
            // Nothing is due: the host's idle work goes first, a piece at a
            // time, with the events checked between pieces.
            if (host_.idle()) {
                have = SDL_PollEvent(&event) != 0;
                break;
            }
            if (SDL_WaitEvent(&event) == 0)
                return fail(std::string("waiting for events failed: ") + SDL_GetError());
            have = true;
            break;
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
        host_.runDueTicks(platform::steadySeconds());
        if (engine::Status shown = repaint(); !shown)
            return fail(shown.error().message);
        screens_.look(host_.app());
    }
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
        keep(syncDevice(true));
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        host_.cancelPointer();
        break;
    // Mouse events that SDL made from touches are dropped, should the hint
    // set at start-up not be honoured: the finger events carry those touches.
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
            host_.pointerDown(PointerSource::mouse(),
                              screen_.fromWindow(event.button.x, event.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            host_.pointerMove(PointerSource::mouse(),
                              screen_.fromWindow(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
            host_.pointerUp(PointerSource::mouse(),
                            screen_.fromWindow(event.button.x, event.button.y));
        break;
    case SDL_FINGERDOWN:
        if (event.tfinger.touchId != SDL_MOUSE_TOUCHID)
            host_.pointerDown(PointerSource::finger(event.tfinger.fingerId),
                              screen_.fromNormalised(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        if (event.tfinger.touchId != SDL_MOUSE_TOUCHID)
            host_.pointerMove(PointerSource::finger(event.tfinger.fingerId),
                              screen_.fromNormalised(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (event.tfinger.touchId != SDL_MOUSE_TOUCHID)
            host_.pointerUp(PointerSource::finger(event.tfinger.fingerId),
                            screen_.fromNormalised(event.tfinger.x, event.tfinger.y));
        break;
    default:
        if (wakeEvent_ != kNoEvent && event.type == wakeEvent_)
            host_.wake();
        break;
    }
    return Step::Continue;
}

void EventLoop::handleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        host_.cancelPointer();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: // the pixel density may differ
    case SDL_WINDOWEVENT_EXPOSED:
        keep(syncDevice(false));
        presentAgain_ = true;
        break;
    default:
        break;
    }
}

engine::Status EventLoop::syncDevice(bool recreate) {
    if (engine::Status read = screen_.readOutputSize(); !read)
        return read;
    const bool resized =
        host_.resize(screen_.outputWidth(), screen_.outputHeight(), screen_.density());
    if (!resized && !recreate)
        return {};
    repaintAll_ = true;
    return screen_.recreateTexture(host_.viewport().deviceWidth(), host_.viewport().deviceHeight());
}

engine::Status EventLoop::repaint() {
    // Minimised: the app's damage stays with it until there is a drawable.
    if (!host_.drawable())
        return {};
    const platform::DeviceRect painted =
        host_.paint(repaintAll_ ? platform::Repaint::Full : platform::Repaint::Damaged);
    repaintAll_ = false;
    if (painted.empty() && !presentAgain_)
        return {};
    presentAgain_ = false;
    if (engine::Status uploaded = screen_.upload(*host_.bitmap(), painted); !uploaded)
        return uploaded;
    return screen_.present();
}

void EventLoop::keep(const engine::Status& status) {
    if (!status && error_.empty())
        error_ = status.error().message;
}

int EventLoop::fail(const std::string& error) {
    std::cerr << "colouring_book: " << error << '\n';
    return 1;
}

} // namespace platform::sdl2
