// The asset compiler's SVG loader on any text: bad documents give
// diagnostics, never a crash.

#include "artc/SvgLoader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)artc::loadSvg(text, "fuzz.svg", "fuzz.svg");
    return 0;
}
