#pragma once
// A small SVG document around a test's elements, loaded as "test.svg". The
// body starts on line 2, so a body's first line is the document's second.

#include "artc/SvgLoader.h"

#include <string>

namespace artc_test {

inline artc::SvgLoadResult loadBody(const std::string& body, const char* viewBox = "0 0 640 480") {
    const std::string text =
        std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"") +
        viewBox + "\">\n" + body + "\n</svg>\n";
    return artc::loadSvg(text, "test.svg", "test.svg");
}

// Every error's "file:line: message", one a line, for failure output.
inline std::string errorLines(const artc::SvgLoadResult& r) {
    std::string out;
    for (const auto& e : r.diagnostics.errors)
        out += e.text() + "\n";
    return out;
}

} // namespace artc_test
