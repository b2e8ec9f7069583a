#include "coloring/ColorText.h"

#include <array>
#include <charconv>

namespace coloring {

std::string toColorText(engine::Rgb24 rgb) {
    std::array<char, 8> digits{};
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), rgb, 16);
    (void)ec; // eight hex digits always fit a 32-bit value
    return std::string(digits.data(), end);
}

std::uint32_t colorFromText(std::string_view text) {
    if (text.empty())
        return 0;
    // Wraps modulo 2^32 like the conversion to an unsigned 32-bit value;
    // colour text from GetColor never has more than six digits anyway.
    std::uint32_t value = 0;
    for (const char c : text) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else
            return 0;
        value = value * 16 + digit;
    }
    return value;
}

std::uint32_t colorFromCurrent(const std::optional<std::string>& currentColor) {
    return currentColor ? colorFromText(*currentColor) : 0;
}

} // namespace coloring
