#include "platform/web/WebCreativeDecoder.h"

#include "platform/web/WebCalls.h"

#include <cstring>
#include <emscripten/emscripten.h>

namespace platform::web {

void WebCreativeDecoder::decode(std::span<const std::uint8_t> bytes,
                                const platform::adsdk::CreativeLimits& limits, Done done) {
    auto header = platform::adsdk::checkCreativeHeader(bytes, limits);
    if (!header)
        return done(header.error());
    const int id = nextId_++;
    pending_.emplace(id, Request{*header, std::move(done)});
    web_ad_decode(this, id, bytes.data(), int(bytes.size()));
}

void WebCreativeDecoder::finished(int id, int width, int height, const std::uint8_t* pixels,
                                  const std::string& reason) {
    const auto it = pending_.find(id);
    if (it == pending_.end())
        return;
    Request request = std::move(it->second);
    pending_.erase(it);
    if (!pixels) {
        // The browser's refusal, told as the desktop tells libpng's.
        request.done(engine::Error{"the creative is a damaged PNG: " + reason});
        return;
    }
    if (width != request.size.width || height != request.size.height) {
        request.done(engine::Error{
            "the creative is a damaged PNG: the browser decoded " + std::to_string(width) + " x " +
            std::to_string(height) + " pixels where the header says " +
            std::to_string(request.size.width) + " x " + std::to_string(request.size.height)});
        return;
    }
    engine::ImageBuffer image(width, height);
    if (!image.data()) {
        request.done(engine::Error{"the creative's pixels do not fit in memory"});
        return;
    }
    std::memcpy(image.data(), pixels, std::size_t(image.stride()) * std::size_t(height));
    request.done(std::move(image));
}

} // namespace platform::web

extern "C" EMSCRIPTEN_KEEPALIVE void web_ad_decoded(void* decoder, int id, int width, int height,
                                                    const std::uint8_t* pixels,
                                                    const char* reason) {
    static_cast<platform::web::WebCreativeDecoder*>(decoder)->finished(id, width, height, pixels,
                                                                       reason ? reason : "");
}
