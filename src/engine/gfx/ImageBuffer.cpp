#include "engine/gfx/ImageBuffer.h"

#include "engine/gfx/PngCodec.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>
// Large bitmaps are mapped on their own where the system allows it, except
// under the sanitizers, which watch the heap's blocks alone.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define COLOURING_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define COLOURING_SANITIZED 1
#endif
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(COLOURING_SANITIZED)
#include <sys/mman.h>
#include <unistd.h>
#define COLOURING_MAPS_PIXELS 1
#endif

namespace engine {

namespace {

// One counter for every buffer in the process, as Path's versions.
std::uint64_t freshId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

#if defined(COLOURING_MAPS_PIXELS)
// Bitmaps this large are mapped from the system on their own and go back
// to it when freed. From the heap, the allocator raises its own threshold
// for that after the first large free, and then keeps freed bitmaps' pages
// among its free memory, where the next screen's smaller bitmaps cannot
// always reuse them: the process grows by the bitmaps it once had.
constexpr std::size_t kMappedBytes = std::size_t{256} << 10;
#endif

} // namespace

void PixelRelease::operator()(std::uint8_t* p) const {
#if defined(COLOURING_MAPS_PIXELS)
    if (mapped > 0) {
        munmap(p, mapped);
        return;
    }
#endif
    std::free(p);
}

ImageBuffer::ImageBuffer(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    if (width_ > kMaxSide || height_ > kMaxSide) {
        width_ = height_ = 0;
        return;
    }
    const std::size_t bytes = std::size_t(width_) * 4 * std::size_t(height_);
    if (bytes == 0)
        return;
#if defined(COLOURING_MAPS_PIXELS)
    if (bytes >= kMappedBytes) {
        // The system's pages come zeroed.
        void* mapped =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped != MAP_FAILED)
            pixels_ = {static_cast<std::uint8_t*>(mapped), PixelRelease{bytes}};
    }
#endif
    // calloc rather than new[] + fill: a large zeroed block comes straight
    // from the system's zeroed pages.
    if (!pixels_)
        pixels_.reset(static_cast<std::uint8_t*>(std::calloc(bytes, 1)));
    if (!pixels_)
        width_ = height_ = 0;
    else
        id_ = freshId();
}

ImageBuffer::ImageBuffer(ImageBuffer&& o) noexcept
    : width_(std::exchange(o.width_, 0)), height_(std::exchange(o.height_, 0)),
      id_(std::exchange(o.id_, 0)), pixels_(std::move(o.pixels_)) {}

ImageBuffer& ImageBuffer::operator=(ImageBuffer&& o) noexcept {
    std::swap(width_, o.width_);
    std::swap(height_, o.height_);
    std::swap(id_, o.id_);
    std::swap(pixels_, o.pixels_);
    return *this;
}

void ImageBuffer::clear() {
    if (!pixels_)
        return;
    std::memset(pixels_.get(), 0, std::size_t(stride()) * std::size_t(height_));
    id_ = freshId();
}

void ImageBuffer::clearRows(int top, int rows) {
    const int from = std::clamp(top, 0, height_);
    const int to = std::clamp(top + std::max(rows, 0), from, height_);
    if (!pixels_ || from == to)
        return;
    std::uint8_t* begin = pixels_.get() + std::ptrdiff_t(from) * stride();
    std::uint8_t* end = pixels_.get() + std::ptrdiff_t(to) * stride();
#if defined(COLOURING_MAPS_PIXELS)
    if (pixels_.get_deleter().mapped > 0) {
        // The mapping starts on a page: whole pages inside the rows go back
        // and read as zero, the ends of the rows on pages shared with other
        // rows are cleared.
        const auto page = std::ptrdiff_t(sysconf(_SC_PAGESIZE));
        if (page > 0) {
            const std::ptrdiff_t startByte = begin - pixels_.get(), endByte = end - pixels_.get();
            std::uint8_t* first = pixels_.get() + (startByte + page - 1) / page * page;
            std::uint8_t* last = pixels_.get() + endByte / page * page;
            if (first < last && madvise(first, std::size_t(last - first), MADV_DONTNEED) == 0) {
                std::memset(begin, 0, std::size_t(first - begin));
                std::memset(last, 0, std::size_t(end - last));
                return;
            }
        }
    }
#endif
    std::memset(begin, 0, std::size_t(end - begin));
}

Color ImageBuffer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !pixels_)
        return {0, 0, 0, 0};
    const std::uint8_t* row = data() + static_cast<std::ptrdiff_t>(y) * stride();
    std::uint32_t argb;
    std::memcpy(&argb, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    const unsigned a = argb >> 24;
    if (a == 0)
        return {0, 0, 0, 0};
    auto unpremultiply = [a](unsigned c) {
        return static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a));
    };
    return {unpremultiply((argb >> 16) & 0xFF), unpremultiply((argb >> 8) & 0xFF),
            unpremultiply(argb & 0xFF), static_cast<std::uint8_t>(a)};
}

Status ImageBuffer::writePng(const std::string& path) const {
    const auto fail = [&](const std::string& why) {
        return Error{"cannot write PNG '" + path + "': " + why};
    };
    if (width_ == 0 || height_ == 0)
        return fail("the image is empty");
    Result<std::vector<std::uint8_t>> png = encodePng(*this);
    if (!png)
        return fail(png.error().message);
    struct Close {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Close> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return fail(std::generic_category().message(errno));
    if (std::fwrite(png->data(), 1, png->size(), file.get()) != png->size())
        return fail(std::generic_category().message(errno));
    if (std::fclose(file.release()) != 0)
        return fail(std::generic_category().message(errno));
    return {};
}

} // namespace engine
