#pragma once
// Which addresses the SDK may fetch or open. The ad server's answers are
// outside input, so every address is checked before use.

#include <string>
#include <string_view>

namespace platform::adsdk {

enum class UrlUse {
    // Fetched by the SDK: https anywhere, or http to a loopback host
    // (127.0.0.0/8, ::1, localhost) for tests and local servers.
    Fetch,
    // Opened in the browser for the advertiser: https only.
    Open,
};

// Empty when `url` may be used so; otherwise why not, naming the address
// (in printable ASCII). Blanks, control characters and bytes from 0x80 up
// are refused: an address must arrive percent-encoded.
std::string checkUrl(std::string_view url, UrlUse use);

bool isLoopbackHost(std::string_view host);

// An absolute http(s) reference as it is; a path beginning with "/" against
// the scheme and authority of `base`; anything else unchanged (and then
// refused by checkUrl).
std::string resolveUrl(std::string_view base, std::string_view reference);

// Percent-encodes everything but unreserved characters, for a query value.
std::string percentEncode(std::string_view text);

} // namespace platform::adsdk
