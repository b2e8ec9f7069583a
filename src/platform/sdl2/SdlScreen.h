#pragma once
// The app's window and what shows the host's frame in it: a renderer and a
// streaming texture the size of the host's bitmap, stretched over the whole
// drawable (they are one size unless the bitmap had to be scaled down). Full
// screen and landscape on phones and tablets; a resizable window on a
// desktop.

#include "engine/base/Result.h"
#include "engine/geom/Geometry.h"
#include "engine/gfx/ImageBuffer.h"
#include "platform/common/DeviceRect.h"
#include "platform/sdl2/SdlHandles.h"

#include <memory>

namespace platform::sdl2 {

class Screen {
  public:
    // Opens the window, landscape and full screen on a phone or tablet. On
    // failure returns the reason in one line: SDL's, or that there is no
    // display (SDL would otherwise draw to nowhere, off screen).
    static engine::Result<std::unique_ptr<Screen>> open(const char* title);

    // The drawable's size in real pixels, read afresh: the device's size.
    engine::Status readOutputSize();
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }
    // The longest texture side the renderer takes; 0 when it does not say.
    int maxTextureSide() const;

    // Re-creates the texture at the bitmap's size; none while it has no area
    // (minimised), so nothing is shown.
    engine::Status recreateTexture(int width, int height);
    Uint32 windowId() const { return SDL_GetWindowID(window_.get()); }

    // Pointer positions to device pixels: mouse events come in window
    // coordinates, which are not pixels on high-density displays; touch
    // events come normalised to 0..1 across the window.
    engine::Point fromWindow(int x, int y) const;
    engine::Point fromNormalised(float x, float y) const;

    // Device pixels per device-independent pixel: the drawable-to-window
    // ratio on a desktop, the display's density over 160 dpi on a phone or
    // tablet. 1 when unknown.
    double density() const;

    // Copies one rectangle of the bitmap to the texture; then present()
    // shows the texture.
    engine::Status upload(const engine::ImageBuffer& bitmap, const platform::DeviceRect& rect);
    engine::Status present();

  private:
    Screen(WindowPtr window, RendererPtr renderer);

    WindowPtr window_;
    RendererPtr renderer_;
    TexturePtr texture_;
    int outputWidth_ = 0, outputHeight_ = 0;
};

} // namespace platform::sdl2
