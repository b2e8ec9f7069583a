#include "ads/DebugTrace.h"

#include <cstdio>

namespace ads {

namespace {

// Keeps the line printable ASCII whatever the bytes: control characters
// become blanks, and bytes from 0x80 up become \xHH, so neither a terminal
// (the 8-bit CSI 0x9B) nor a log reader (U+2028, U+0085, broken UTF-8) sees
// anything but text.
void appendSanitised(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out += (u < 0x20 || u == 0x7F) ? ' ' : c;
        }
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
