#pragma once
// Reads the numbers, flags and separators of SVG attribute micro-syntaxes
// (path data, transforms, point lists, view boxes): "1.5.5" is two numbers,
// "1e-3" one, and arc flags may be packed as "11".

#include <cstddef>
#include <optional>
#include <string_view>

namespace artc {

class NumberScanner {
  public:
    explicit NumberScanner(std::string_view text) : text_(text) {}

    std::size_t position() const { return pos_; }
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    void advance() { ++pos_; }

    void skipSpaces();
    // Spaces, then at most one comma, then spaces.
    void skipSeparator();
    // Whether a number can start at the current position.
    bool atNumber() const;
    std::optional<double> number();
    // A single '0' or '1', as arc flags are written.
    std::optional<bool> flag();

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The whole text as one number (surrounding spaces allowed).
std::optional<double> parseNumber(std::string_view text);

// The text without leading and trailing white space.
std::string_view trim(std::string_view text);

} // namespace artc
