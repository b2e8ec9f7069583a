#include "ads/DebugTrace.h"

#include <cstdio>

namespace ads {

namespace {

void appendSanitised(std::string& out, std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7F) ? ' ' : c;
    }
}

} // namespace

void StderrTrace::writeLine(std::string_view line) {
    // One write per line, so lines from a trace never interleave mid-line
    // with other output on the same stream.
    std::string text(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

std::string traceLine(std::string_view type, std::string_view data) {
    std::string line;
    line.reserve(type.size() + 1 + data.size());
    appendSanitised(line, type);
    line += ' ';
    appendSanitised(line, data);
    return line;
}

} // namespace ads
