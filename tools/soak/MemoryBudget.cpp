#include "soak/MemoryBudget.h"

#include "app/AppRoot.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace soak {

std::optional<std::size_t> residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) != 0)
            continue;
        std::istringstream fields(line.substr(6));
        std::size_t kib = 0;
        if (fields >> kib)
            return kib * 1024;
        return std::nullopt;
    }
    return std::nullopt;
}

std::size_t segmentsAlive(const app::AppRoot& root) {
    std::size_t n = 0;
    for (const drawing::DrawingBoard* board : {&root.drawBoard(), &root.draw2Board()}) {
        if (board->Drawing_sh)
            n += board->Drawing_sh->strokes().segmentCount();
    }
    return n;
}

std::size_t strokeCacheBytes(const app::AppRoot& root) {
    std::size_t n = 0;
    for (const drawing::DrawingBoard* board : {&root.drawBoard(), &root.draw2Board()}) {
        if (board->Drawing_sh)
            n += board->Drawing_sh->cache().bitmapBytes();
    }
    return n;
}

std::size_t MemoryBudget::limit(const MemoryUse& now) const {
    std::size_t limit = baseline_ + kBytesPerSegment * now.peakSegments +
                        kLargestBitmaps * now.largestBitmap + now.largestCaches + kSlack +
                        kSanitizerSlack;
    if (warm_) {
        const std::size_t grown =
            warm_->resident + kBytesPerSegment * (now.peakSegments - warm_->peakSegments) +
            kLargestBitmaps * (now.largestBitmap - warm_->largestBitmap) +
            (now.largestCaches - warm_->largestCaches) + kWarmSlack + kSanitizerWarmSlack;
        limit = std::min(limit, grown);
    }
    return limit;
}

} // namespace soak
