#include "platform/sdl2/SdlScreen.h"

#include <string_view>

namespace sdl {

namespace {

bool isMobilePlatform() {
    const std::string_view platform = SDL_GetPlatform();
    return platform == "Android" || platform == "iOS";
}

std::string sdlError(std::string_view what) {
    return std::string(what) + ": " + SDL_GetError();
}

} // namespace

std::variant<std::unique_ptr<Screen>, std::string>
Screen::open(const char* title, double stageWidth, double stageHeight) {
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
    std::unique_ptr<Screen> screen(
        new Screen(std::move(window), std::move(renderer), stageWidth, stageHeight));
    std::string error;
    screen->syncSize(true, error);
    if (!error.empty())
        return error;
    return screen;
}

Screen::Screen(WindowPtr window, RendererPtr renderer, double stageWidth, double stageHeight)
    : window_(std::move(window)), renderer_(std::move(renderer)), stageWidth_(stageWidth),
      stageHeight_(stageHeight) {}

bool Screen::syncSize(bool force, std::string& error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0) {
        error = sdlError("cannot read the window's pixel size");
        return false;
    }
    if (!force && w == viewport_.deviceWidth() && h == viewport_.deviceHeight())
        return false;
    viewport_ = platform::StageViewport(w, h, stageWidth_, stageHeight_);
    texture_.reset();
    buffer_.reset();
    if (w <= 0 || h <= 0)
        return true;
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, w, h));
    if (!texture_) {
        error =
            sdlError("cannot create a " + std::to_string(w) + "x" + std::to_string(h) + " texture");
        return false;
    }
    // Every pixel painted is opaque, so the texture replaces what is under it.
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
    buffer_.emplace(w, h);
    return true;
}

engine::Point Screen::fromWindow(int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    if (ww <= 0 || wh <= 0)
        return {};
    return {(x + 0.5) * viewport_.deviceWidth() / ww, (y + 0.5) * viewport_.deviceHeight() / wh};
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
    if (ww <= 0 || viewport_.deviceWidth() <= 0)
        return 1;
    return double(viewport_.deviceWidth()) / ww;
#endif
}

engine::Point Screen::fromNormalised(float x, float y) const {
    return {double(x) * viewport_.deviceWidth(), double(y) * viewport_.deviceHeight()};
}

bool Screen::upload(const platform::DeviceRect& rect, std::string& error) {
    if (!texture_ || rect.empty())
        return true;
    const SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
    const std::uint8_t* pixels =
        buffer_->data() + std::ptrdiff_t(rect.y) * buffer_->stride() + std::ptrdiff_t(rect.x) * 4;
    if (SDL_UpdateTexture(texture_.get(), &r, pixels, buffer_->stride()) != 0) {
        error = sdlError("cannot upload to the texture");
        return false;
    }
    return true;
}

bool Screen::present(std::string& error) {
    if (!texture_)
        return true;
    // The back buffer's contents are undefined after a present, so the whole
    // texture is copied each time; the upload above stays partial.
    if (SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr) != 0) {
        error = sdlError("cannot draw the texture");
        return false;
    }
    SDL_RenderPresent(renderer_.get());
    return true;
}

} // namespace sdl
