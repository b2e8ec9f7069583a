#include "platform/web/ConsoleTrace.h"

#include "platform/web/WebCalls.h"

#include <string>

namespace platform::web {

void ConsoleTrace::writeLine(std::string_view line) {
    const std::string text(line);
    web_console_line(text.c_str());
}

} // namespace platform::web
