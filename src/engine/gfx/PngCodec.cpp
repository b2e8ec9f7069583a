#include "engine/gfx/PngCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>
#include <png.h>

namespace engine {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, IHDR length and type, width, height.
constexpr std::size_t kHeaderBytes = 8 + 8 + 8;

std::uint32_t readBigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// libpng reports errors by longjmp. Its callbacks keep the first message
// here; the functions that call setjmp hold no object with a destructor, so
// the jump skips nothing that needs one.
struct Session {
    std::span<const std::uint8_t> in;
    std::size_t pos = 0;
    std::vector<std::uint8_t>* out = nullptr;
    char error[200] = {};
};

void onError(png_structp png, png_const_charp message) {
    auto* s = static_cast<Session*>(png_get_error_ptr(png));
    std::snprintf(s->error, sizeof s->error, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* s = static_cast<Session*>(png_get_io_ptr(png));
    if (length > s->in.size() - s->pos)
        png_error(png, "the file ends early"); // never reads past the end
    std::memcpy(data, s->in.data() + s->pos, length);
    s->pos += length;
}

void writeBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* s = static_cast<Session*>(png_get_io_ptr(png));
    s->out->insert(s->out->end(), data, data + length);
}

void flushNothing(png_structp) {}

// cairo's rounding, so decoded pixels match what it would have made.
std::uint32_t premultiply(unsigned alpha, unsigned color) {
    const unsigned t = alpha * color + 0x80;
    return (t + (t >> 8)) >> 8;
}

// Reads the image into `image` as RGBA bytes, allocating it once the header
// is known. false with the session's error set on failure.
bool readRgba(png_structp png, png_infop info, std::optional<ImageBuffer>& image) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    const int colorType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_strip_16(png);
    if (depth < 8)
        png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    const int passes = png_set_interlace_handling(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);

    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    image.emplace(width, height);
    if (image->width() != width || image->height() != height || !image->data())
        png_error(png, "out of memory");
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y)
            png_read_row(png, image->data() + std::ptrdiff_t(y) * image->stride(), nullptr);
    png_read_end(png, nullptr);
    return true;
}

bool writeRows(png_structp png, png_infop info, const ImageBuffer& image, bool opaque,
               std::uint8_t* row) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int channels = opaque ? 3 : 4;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Color c = image.pixel(x, y);
            std::uint8_t* p = row + std::ptrdiff_t(x) * channels;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            if (!opaque)
                p[3] = c.a;
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

struct ReadStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStructs() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

struct WriteStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteStructs() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

PngError failure(PngError::Kind kind, std::string message, std::uint32_t w = 0,
                 std::uint32_t h = 0) {
    return PngError{kind, w, h, std::move(message)};
}

} // namespace

Result<ImageBuffer, PngError> decodePng(std::span<const std::uint8_t> bytes,
                                        const PngLimits& limits) {
    using Kind = PngError::Kind;
    if (bytes.size() < sizeof kSignature ||
        !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()))
        return failure(Kind::NotPng, "not a PNG");
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return failure(Kind::NoHeader, "the PNG header is missing");
    const std::uint32_t width = readBigEndian(bytes.data() + 16);
    const std::uint32_t height = readBigEndian(bytes.data() + 20);
    if (width == 0 || height == 0 || width > std::uint32_t(std::max(limits.maxWidth, 0)) ||
        height > std::uint32_t(std::max(limits.maxHeight, 0)) ||
        std::int64_t{width} * height > limits.maxPixels)
        return failure(Kind::BadSize,
                       "the PNG is " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels; at most " + std::to_string(limits.maxWidth) + " x " +
                           std::to_string(limits.maxHeight) + " are read",
                       width, height);

    Session session{bytes};
    ReadStructs structs;
    structs.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, onError, onWarning);
    if (structs.png)
        structs.info = png_create_info_struct(structs.png);
    if (!structs.info)
        return failure(Kind::Damaged, "damaged PNG: out of memory", width, height);
    png_set_read_fn(structs.png, &session, readBytes);
    std::optional<ImageBuffer> image;
    if (!readRgba(structs.png, structs.info, image))
        return failure(Kind::Damaged, std::string("damaged PNG: ") + session.error, width, height);

    // RGBA bytes to premultiplied native-endian ARGB words, in place.
    for (int y = 0; y < image->height(); ++y) {
        std::uint8_t* row = image->data() + std::ptrdiff_t(y) * image->stride();
        for (int x = 0; x < image->width(); ++x) {
            std::uint8_t* p = row + std::ptrdiff_t(x) * 4;
            const unsigned a = p[3];
            std::uint32_t argb = 0;
            if (a == 0xFF)
                argb =
                    0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
            else if (a != 0)
                argb = (std::uint32_t{a} << 24) | (premultiply(a, p[0]) << 16) |
                       (premultiply(a, p[1]) << 8) | premultiply(a, p[2]);
            std::memcpy(p, &argb, 4);
        }
    }
    return std::move(*image);
}

Result<std::vector<std::uint8_t>> encodePng(const ImageBuffer& image) {
    if (image.width() == 0 || image.height() == 0)
        return Error{"the image is empty"};
    bool opaque = true;
    for (int y = 0; y < image.height() && opaque; ++y)
        for (int x = 0; x < image.width() && opaque; ++x)
            opaque = image.pixel(x, y).a == 0xFF;

    std::vector<std::uint8_t> out;
    Session session;
    session.out = &out;
    WriteStructs structs;
    structs.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &session, onError, onWarning);
    if (structs.png)
        structs.info = png_create_info_struct(structs.png);
    if (!structs.info)
        return Error{"out of memory"};
    png_set_write_fn(structs.png, &session, writeBytes, flushNothing);
    std::vector<std::uint8_t> row(std::size_t(image.width()) * 4);
    if (!writeRows(structs.png, structs.info, image, opaque, row.data()))
        return Error{session.error};
    return out;
}

} // namespace engine
