// The asset compiler's manifest parser on any text: a bad manifest gives
// diagnostics, never a crash.

#include "artc/Manifest.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)artc::parseManifest(text, "manifest.xml");
    return 0;
}
