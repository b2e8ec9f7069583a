#pragma once
// A property a fuzz target checks: when it fails, the input that broke it
// is reported by libFuzzer as a crash, with the message on stderr.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

inline void check(bool holds, const char* what, std::string_view detail = {}) {
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s [%.*s]\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

inline bool printableAscii(std::string_view text) {
    for (const char c : text)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

} // namespace fuzz
