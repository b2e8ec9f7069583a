#pragma once
// PNG files made by hand for the hostile-server tests: a header claiming any
// size, and image data that inflates far beyond what the header needs.

#include <cstddef>
#include <string>

namespace adstest {

// An RGBA PNG whose header says `width` x `height` and whose one IDAT chunk
// is a deflate stream of `zeroBytes` zero bytes (1 + a multiple of 258).
// Every chunk has a correct CRC, so only the sizes are wrong.
std::string handMadePng(unsigned width, unsigned height, std::size_t zeroBytes);

} // namespace adstest
