/*
 * Reads attribute text through one cursor that a successful read moves past what it took. A failed
 * number() or flag() leaves the cursor where it was, so a caller can report that position or try
 * something else. parseNumber wraps the scanner for text that must hold one number and nothing
 * more.
 */
#include "artc/NumberScanner.h"

#include <charconv>
#include <cmath>

namespace artc {

namespace {
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

void NumberScanner::skipSpaces() {
    while (!atEnd() && isSpace(text_[pos_]))
        ++pos_;
}

void NumberScanner::skipSeparator() {
    skipSpaces();
    if (peek() == ',') {
        ++pos_;
        skipSpaces();
    }
}

bool NumberScanner::atNumber() const {
    const char c = peek();
    return isDigit(c) || c == '.' || c == '-' || c == '+';
}

std::optional<double> NumberScanner::number() {
    // Scan the longest SVG number by hand (from_chars would accept "inf" and
    // hex), then convert exactly that span.
    std::size_t i = pos_;
    const std::size_t start = i;
    if (i < text_.size() && (text_[i] == '-' || text_[i] == '+'))
        ++i;
    const std::size_t digitsStart = i;
    while (i < text_.size() && isDigit(text_[i]))
        ++i;
    bool any = i > digitsStart;
    if (i < text_.size() && text_[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < text_.size() && isDigit(text_[i]))
            ++i;
        any = any || i > fracStart;
    }
    if (!any)
        return std::nullopt;
    // An exponent counts only when a digit follows, so "2em" gives 2 and leaves "em", while "2e-1"
    // is taken whole as 0.2.
    if (i < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text_.size() && (text_[j] == '-' || text_[j] == '+'))
            ++j;
        if (j < text_.size() && isDigit(text_[j])) {
            while (j < text_.size() && isDigit(text_[j]))
                ++j;
            i = j;
        }
    }
    // from_chars accepts a minus sign but no leading plus, so the plus is stepped over.
    std::size_t convStart = start;
    if (text_[convStart] == '+')
        ++convStart;
    double v = 0;
    const auto res = std::from_chars(text_.data() + convStart, text_.data() + i, v);
    // A number too large for a double, such as "1e999", fails here, before pos_ has moved.
    if (res.ec != std::errc() || !std::isfinite(v))
        return std::nullopt;
    pos_ = i;
    return v;
}

std::optional<bool> NumberScanner::flag() {
    const char c = peek();
    if (c != '0' && c != '1')
        return std::nullopt;
    // Takes just one character, so two calls on "11" give two flags.
    ++pos_;
    return c == '1';
}

std::optional<double> parseNumber(std::string_view text) {
    NumberScanner s(text);
    s.skipSpaces();
    const auto v = s.number();
    s.skipSpaces();
    if (!v || !s.atEnd())
        return std::nullopt;
    return v;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace artc
