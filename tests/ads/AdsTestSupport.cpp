#include "AdsTestSupport.h"

#include <cairo.h>
#include <memory>

namespace adstest {

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::string solidPng(int width, int height, engine::Rgb24 color) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                         (color & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string bytes;
    cairo_surface_write_to_png_stream(surface, appendBytes, &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

adsdk::AdSdkConfig testConfig(std::string serverUrl) {
    adsdk::AdSdkConfig config;
    config.serverUrl = std::move(serverUrl);
    config.fetch.connectTimeout = std::chrono::milliseconds(500);
    config.fetch.totalTimeout = std::chrono::milliseconds(1000);
    return config;
}

} // namespace adstest
