// The ad server's banner answer, then the addresses it names through the URL
// policy, as the SDK handles them: nothing crashes, every reason is one line
// of printable text, and what the policy accepts is printable ASCII.

#include "FuzzCheck.h"
#include "platform/adsdk/BannerAnswer.h"
#include "platform/adsdk/UrlPolicy.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

namespace {

void checkAddress(const std::string& url, platform::adsdk::UrlUse use) {
    const std::string why = platform::adsdk::checkUrl(url, use);
    if (why.empty())
        fuzz::check(fuzz::printableAscii(url), "an accepted address is printable ASCII", url);
    else
        fuzz::check(fuzz::printableAscii(why), "a refusal reads as printable text", why);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = platform::adsdk::parseBannerAnswer(text);
    if (const auto* why = std::get_if<std::string>(&parsed)) {
        fuzz::check(fuzz::printableAscii(*why), "a parse failure reads as printable text", *why);
        return 0;
    }
    const platform::adsdk::BannerAnswer& answer = std::get<platform::adsdk::BannerAnswer>(parsed);
    checkAddress(answer.click, platform::adsdk::UrlUse::Open);
    for (const char* base : {"http://127.0.0.1:8080/v1", "https://ads.example.com"})
        checkAddress(platform::adsdk::resolveUrl(base, answer.image),
                     platform::adsdk::UrlUse::Fetch);
    fuzz::check(fuzz::printableAscii(platform::adsdk::percentEncode(answer.image)),
                "percent-encoding gives printable ASCII");
    return 0;
}
