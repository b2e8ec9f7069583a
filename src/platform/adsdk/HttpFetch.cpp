#include "platform/adsdk/HttpFetch.h"

#include <curl/curl.h>
#include <string_view>

namespace adsdk {

namespace {

struct CurlEasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    std::size_t headerBytes = 0;
    std::size_t maxHeaderBytes = 0;
    bool headersTooLarge = false;
    bool headersDone = false;
    const std::atomic<bool>* cancel = nullptr;
};

// libcurl hands over one whole header line at a time; an endless line never
// arrives here, and libcurl then fails with "out of memory" at its own
// 100 KiB line limit (see headersDone).
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    t.headerBytes += n;
    if (t.headerBytes > t.maxHeaderBytes) {
        t.headersTooLarge = true;
        return 0;
    }
    const std::string_view line(data, n);
    if (line == "\r\n" || line == "\n")
        t.headersDone = true;
    else if (line.starts_with("HTTP/"))
        t.headersDone = false; // the next answer's headers (after a 100 Continue)
    return n;
}

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t.body.size() + n > t.maxBytes) {
        t.tooLarge = true;
        return 0; // makes libcurl stop with a write error
    }
    t.body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& t = *static_cast<const Transfer*>(user);
    return t.cancel->load() ? 1 : 0;
}

// libcurl gives the same code for both time limits. The low-speed limit can
// only have stopped a transfer that ran at least its time and clearly less
// than the total (libcurl's own clock starts a little before the one it
// reports).
bool stoppedForLowSpeed(CURL* c, const FetchLimits& limits) {
    curl_off_t elapsedUs = 0;
    curl_easy_getinfo(c, CURLINFO_TOTAL_TIME_T, &elapsedUs);
    const auto elapsed = std::chrono::microseconds(elapsedUs);
    return elapsed >= limits.lowSpeedTime &&
           elapsed + std::chrono::milliseconds(250) < limits.totalTimeout;
}

} // namespace

CurlLibrary::CurlLibrary() {
    if (const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK)
        error_ = std::string("libcurl cannot start: ") + curl_easy_strerror(rc);
}

CurlLibrary::~CurlLibrary() {
    if (error_.empty())
        curl_global_cleanup();
}

std::string describeSize(std::size_t bytes) {
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0)
        return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

FetchResult httpGet(const std::string& url, const FetchLimits& limits,
                    const std::atomic<bool>& cancel) {
    FetchResult result;
    CurlEasy curl(curl_easy_init());
    if (!curl) {
        result.error = "libcurl cannot make a transfer for " + url;
        return result;
    }
    Transfer transfer;
    transfer.maxBytes = limits.maxBytes;
    transfer.maxHeaderBytes = limits.maxHeaderBytes;
    transfer.cancel = &cancel;
    char errorText[CURL_ERROR_SIZE] = {};

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Signals would reach the whole app; time-outs work without them.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits.connectTimeout.count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.lowSpeedTime.count()));
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    // A proxy from the environment must not see loopback requests.
    curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode rc = curl_easy_perform(c);
    if (transfer.headersTooLarge) {
        result.error =
            "the headers from " + url + " are larger than " + describeSize(limits.maxHeaderBytes);
        return result;
    }
    if (rc == CURLE_OUT_OF_MEMORY && !transfer.headersDone) {
        result.error = "the answer from " + url + " has a header line too long";
        return result;
    }
    if (transfer.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        result.error =
            "the answer from " + url + " is larger than " + describeSize(limits.maxBytes);
        return result;
    }
    if (rc == CURLE_ABORTED_BY_CALLBACK) {
        result.error = "the request to " + url + " was cancelled";
        return result;
    }
    if (rc == CURLE_OPERATION_TIMEDOUT && stoppedForLowSpeed(c, limits)) {
        result.error = "the answer from " + url + " came slower than " +
                       std::to_string(limits.lowSpeedBytesPerSecond) + " bytes a second for " +
                       std::to_string(limits.lowSpeedTime.count()) + " s";
        return result;
    }
    if (rc == CURLE_OPERATION_TIMEDOUT) {
        result.error = "no answer from " + url + " within " +
                       std::to_string(limits.totalTimeout.count()) + " ms (" +
                       (errorText[0] ? std::string(errorText) : curl_easy_strerror(rc)) + ")";
        return result;
    }
    if (rc != CURLE_OK) {
        result.error = "the request to " + url + " failed: " +
                       (errorText[0] ? std::string(errorText) : curl_easy_strerror(rc));
        return result;
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 300 && status < 400) {
        char* location = nullptr;
        curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location);
        result.error = "the ad server redirected " + url + " (HTTP " + std::to_string(status) +
                       ") to " + (location ? std::string(location).substr(0, 200) : "nowhere") +
                       "; redirects are not followed";
        return result;
    }
    if (status != 200) {
        result.error = "the ad server answered HTTP " + std::to_string(status) + " for " + url;
        return result;
    }
    result.body = std::move(transfer.body);
    return result;
}

} // namespace adsdk
