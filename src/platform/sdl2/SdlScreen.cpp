#include "platform/sdl2/SdlScreen.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace platform::sdl2 {

namespace {

bool isMobilePlatform() {
    const std::string_view platform = SDL_GetPlatform();
    return platform == "Android" || platform == "iOS";
}

engine::Error sdlError(std::string_view what) {
    return {std::string(what) + ": " + SDL_GetError()};
}

// SDL falls back to a video driver that shows nothing (it draws off screen)
// when there is no display to open, as with DISPLAY unset; that is only
// wanted when asked for by name (SDL_VIDEODRIVER).
bool showsNothing(std::string_view driver) {
    if (driver != "offscreen" && driver != "dummy")
        return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return !asked || std::string_view(asked).find(driver) == std::string_view::npos;
}

} // namespace

engine::Result<std::unique_ptr<Screen>> Screen::open(const char* title) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver)
        return engine::Error{"no display to show the app on: SDL's video is not started"};
    if (showsNothing(driver))
        return engine::Error{std::string("no display to show the app on (SDL found only its ") +
                             driver + " video driver; is DISPLAY set?)"};
    // The stage is wider than tall: a phone or tablet keeps it landscape,
    // either way up, however it is held.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // A phone or tablet gets the whole screen; the size below is then only
    // what the window returns to should it ever leave full screen.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (isMobilePlatform())
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    WindowPtr window(
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768, flags));
    if (!window)
        return sdlError("cannot open the window");
    // Below this the controls grow too small for a finger.
    SDL_SetWindowMinimumSize(window.get(), 320, 240);
    // Vsync keeps animation smooth; a machine without acceleration still
    // gets a software renderer.
    RendererPtr renderer(
        SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer)
        renderer.reset(SDL_CreateRenderer(window.get(), -1, 0));
    if (!renderer)
        return sdlError("cannot create a renderer");
    std::unique_ptr<Screen> screen(new Screen(std::move(window), std::move(renderer)));
    if (engine::Status read = screen->readOutputSize(); !read)
        return std::move(read).takeError();
    return screen;
}

Screen::Screen(WindowPtr window, RendererPtr renderer)
    : window_(std::move(window)), renderer_(std::move(renderer)) {}

engine::Status Screen::readOutputSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0)
        return sdlError("cannot read the window's pixel size");
    outputWidth_ = w;
    outputHeight_ = h;
    return {};
}

int Screen::maxTextureSide() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_.get(), &info) != 0)
        return 0;
    if (info.max_texture_width <= 0 || info.max_texture_height <= 0)
        return 0;
    return std::min(info.max_texture_width, info.max_texture_height);
}

engine::Status Screen::recreateTexture(int width, int height) {
    texture_.reset();
    if (width <= 0 || height <= 0)
        return {};
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!texture_)
        return sdlError("cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                        " texture");
    // Every pixel painted is opaque, so the texture replaces what is under it.
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
    return {};
}

engine::Point Screen::fromWindow(int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    if (ww <= 0 || wh <= 0)
        return {};
    return {(x + 0.5) * outputWidth_ / ww, (y + 0.5) * outputHeight_ / wh};
}

double Screen::density() const {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        return ddpi / 160.0;
    return 1;
#else
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    if (ww <= 0 || outputWidth_ <= 0)
        return 1;
    return double(outputWidth_) / ww;
#endif
}

engine::Point Screen::fromNormalised(float x, float y) const {
    return {double(x) * outputWidth_, double(y) * outputHeight_};
}

engine::Status Screen::upload(const engine::ImageBuffer& bitmap, const platform::DeviceRect& rect) {
    if (!texture_ || rect.empty())
        return {};
    const SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
    const std::uint8_t* pixels =
        bitmap.data() + std::ptrdiff_t(rect.y) * bitmap.stride() + std::ptrdiff_t(rect.x) * 4;
    if (SDL_UpdateTexture(texture_.get(), &r, pixels, bitmap.stride()) != 0)
        return sdlError("cannot upload to the texture");
    return {};
}

engine::Status Screen::present() {
    if (!texture_)
        return {};
    // The back buffer's contents are undefined after a present, so the whole
    // texture is copied each time; the upload above stays partial. It is
    // stretched over the whole drawable, which scales a bitmap that was made
    // smaller than the device back up.
    if (SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr) != 0)
        return sdlError("cannot draw the texture");
    SDL_RenderPresent(renderer_.get());
    return {};
}

} // namespace platform::sdl2
