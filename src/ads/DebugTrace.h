#pragma once
// Where the banner host's trace lines go: standard error on the desktop, the
// console in a browser, a recorder in tests. One call is one line.

#include <string>
#include <string_view>

namespace ads {

class DebugTrace {
  public:
    virtual ~DebugTrace() = default;
    // `line` holds no line break; the sink ends the line itself.
    virtual void writeLine(std::string_view line) = 0;
};

class StderrTrace final : public DebugTrace {
  public:
    void writeLine(std::string_view line) override;
};

// "type data" with one blank between them, in printable ASCII only. Line
// breaks, tabs and other control characters in either part become blanks and
// bytes from 0x80 up become \xHH, so a line stays one line of plain text
// whatever the SDK put in its data.
std::string traceLine(std::string_view type, std::string_view data);

} // namespace ads
