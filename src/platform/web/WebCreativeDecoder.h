#pragma once
// Decodes a banner creative in the browser, which has no libpng: the PNG's
// header is checked here first against the creative limits, as the desktop
// decoder checks it, and only then does the browser decode the pixels
// (createImageBitmap), whose outcome arrives later on the page's one thread.

#include "engine/base/Result.h"
#include "engine/gfx/ImageBuffer.h"
#include "platform/adsdk/CreativeHeader.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>

namespace platform::web {

class WebCreativeDecoder {
  public:
    using Done = std::function<void(engine::Result<engine::ImageBuffer> image)>;

    WebCreativeDecoder() = default;
    WebCreativeDecoder(const WebCreativeDecoder&) = delete;
    WebCreativeDecoder& operator=(const WebCreativeDecoder&) = delete;

    // `done` is called once: at once when the header is refused, later with
    // the browser's outcome otherwise.
    void decode(std::span<const std::uint8_t> bytes, const platform::adsdk::CreativeLimits& limits,
                Done done);

    // The page's answer to decode `id` (web_ad_decoded): premultiplied
    // ARGB32 pixels, or null and the browser's reason.
    void finished(int id, int width, int height, const std::uint8_t* pixels,
                  const std::string& reason);

  private:
    struct Request {
        platform::adsdk::CreativeSize size;
        Done done;
    };
    int nextId_ = 1;
    std::map<int, Request> pending_;
};

} // namespace platform::web
