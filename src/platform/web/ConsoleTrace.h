#pragma once
// The banner host's debug trace in the browser: one console line per event.

#include "ads/DebugTrace.h"

namespace platform::web {

class ConsoleTrace final : public ads::DebugTrace {
  public:
    void writeLine(std::string_view line) override;
};

} // namespace platform::web
