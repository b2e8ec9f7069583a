#pragma once
// One bounded HTTP GET over libcurl, run on the SDK's worker thread. Every
// transfer has a connection time-out, a total time-out and a size cap, and
// stops at once when its stop signal is raised (the SDK shutting down).

#include "platform/adsdk/StopSignal.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace platform::adsdk {

struct FetchLimits {
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{10000};
    // A transfer slower than this for lowSpeedTime gives up well before the
    // total time-out: a server trickling a byte a second is let go quickly.
    long lowSpeedBytesPerSecond = 100;
    std::chrono::seconds lowSpeedTime{3};
    std::size_t maxBytes = std::size_t{1} << 20;
    std::size_t maxHeaderBytes = 16 * 1024;
};

struct FetchResult {
    std::string body;
    std::string error; // empty on success: an HTTP 200 within the limits
    bool ok() const { return error.empty(); }
};

// Holds libcurl's process-wide set-up for as long as it lives; libcurl
// counts these, so several may exist.
class CurlLibrary {
  public:
    CurlLibrary();
    ~CurlLibrary();
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;
    // The reason when libcurl could not start; empty when it did.
    const std::string& error() const { return error_; }

  private:
    std::string error_;
};

// Fetches `url` (already checked against the URL policy). Redirects are not
// followed, so an answer cannot lead the SDK to an address it has not checked;
// a redirect is a failure that names where it pointed.
// A stop ends the transfer within moments, whatever the server does.
FetchResult httpGet(const std::string& url, const FetchLimits& limits, const StopSignal& stop);

// "1 MiB", "512 KiB", "100 bytes": sizes in failure reasons.
std::string describeSize(std::size_t bytes);

} // namespace platform::adsdk
