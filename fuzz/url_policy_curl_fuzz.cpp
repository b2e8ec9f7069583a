// The URL policy against libcurl's own URL parser, which reads the address
// the transfer really goes to: an address accepted for fetching over http
// must name a loopback host as libcurl reads it, one accepted for opening
// must be https to libcurl, and neither may carry a user name.

#include "FuzzCheck.h"
#include "platform/adsdk/UrlPolicy.h"

#include <cstddef>
#include <cstdint>
#include <curl/curl.h>
#include <memory>
#include <string>

namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct TextDeleter {
    void operator()(char* p) const { curl_free(p); }
};
using CurlText = std::unique_ptr<char, TextDeleter>;

CurlText part(CURLU* u, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(u, which, &text, 0) != CURLUE_OK)
        return nullptr;
    return CurlText(text);
}

void checkAgainstCurl(const std::string& url, platform::adsdk::UrlUse use) {
    if (!platform::adsdk::checkUrl(url, use).empty())
        return;
    std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
    // The flags libcurl uses for CURLOPT_URL; an address it refuses is never
    // fetched, so only what it reads matters.
    if (curl_url_set(u.get(), CURLUPART_URL, url.c_str(),
                     CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return;
    const CurlText scheme = part(u.get(), CURLUPART_SCHEME);
    const CurlText host = part(u.get(), CURLUPART_HOST);
    fuzz::check(scheme && host, "libcurl finds a scheme and a host", url);
    fuzz::check(!part(u.get(), CURLUPART_USER) && !part(u.get(), CURLUPART_PASSWORD),
                "no user name reaches libcurl", url);
    const std::string s = scheme.get();
    if (use == platform::adsdk::UrlUse::Open) {
        fuzz::check(s == "https", "an address to open is https to libcurl", url);
        return;
    }
    fuzz::check(s == "https" || s == "http", "an address to fetch is http(s) to libcurl", url);
    if (s == "http") {
        std::string h = host.get();
        if (h.size() >= 2 && h.front() == '[' && h.back() == ']')
            h = h.substr(1, h.size() - 2);
        fuzz::check(platform::adsdk::isLoopbackHost(h), "plain http goes to a loopback host", url);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string url(reinterpret_cast<const char*>(data), size);
    if (url.find('\0') != std::string::npos)
        return 0; // libcurl takes a C string
    checkAgainstCurl(url, platform::adsdk::UrlUse::Fetch);
    checkAgainstCurl(url, platform::adsdk::UrlUse::Open);
    return 0;
}
