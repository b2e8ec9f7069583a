#pragma once
// Shared by the ads tests: a trace that records its lines, PNG bytes made
// by the renderer, and SDK settings with short time-outs.

#include "ads/DebugTrace.h"
#include "engine/geom/Color.h"
#include "platform/adsdk/AdSdkConfig.h"

#include <cstdint>
#include <string>
#include <vector>

namespace adstest {

class RecordingTrace final : public ads::DebugTrace {
  public:
    void writeLine(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

// A PNG of one solid colour.
std::string solidPng(int width, int height, engine::Rgb24 color);

// Settings for a test server: a transfer limit of 2.5 s, so a stall fails
// quickly, and no wake hook (the tests pump in a loop).
platform::adsdk::AdSdkConfig testConfig(std::string serverUrl);

} // namespace adstest
