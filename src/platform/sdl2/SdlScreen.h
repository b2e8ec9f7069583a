#pragma once
// The app's window and what shows the stage in it: a renderer, a streaming
// texture the size of the window's drawable in real pixels, and the bitmap
// the stage is painted into before it is uploaded. Full screen on phones and
// tablets; a resizable window on a desktop.

#include "engine/gfx/ImageBuffer.h"
#include "platform/common/DeviceRect.h"
#include "platform/common/StageViewport.h"
#include "platform/sdl2/SdlHandles.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace sdl {

class Screen {
  public:
    // Opens the window. On failure returns SDL's reason.
    static std::variant<std::unique_ptr<Screen>, std::string>
    open(const char* title, double stageWidth, double stageHeight);

    // Follows the drawable's size: when it changed (or the texture's contents
    // were lost, `force`), re-creates the bitmap and the texture. Returns
    // whether they were re-created, so everything must be repainted; throws
    // nothing, and on an SDL failure returns the reason in `error`.
    bool syncSize(bool force, std::string& error);

    // Nothing can be drawn while the drawable has no area (minimised).
    bool drawable() const { return buffer_.has_value(); }
    engine::ImageBuffer& buffer() { return *buffer_; }
    const platform::StageViewport& viewport() const { return viewport_; }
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

    // Copies one rectangle of the bitmap to the texture, then shows the
    // texture.
    bool upload(const platform::DeviceRect& rect, std::string& error);
    bool present(std::string& error);

  private:
    Screen(WindowPtr window, RendererPtr renderer, double stageWidth, double stageHeight);

    WindowPtr window_;
    RendererPtr renderer_;
    TexturePtr texture_;
    std::optional<engine::ImageBuffer> buffer_;
    double stageWidth_, stageHeight_;
    platform::StageViewport viewport_{0, 0, 0, 0};
};

} // namespace sdl
