#include "coloring/ColorText.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    engine::Rgb24 rgb;
    const char* text;
};

TEST(ColorText, IsLowerCaseHexWithoutLeadingZerosAndReadsBack) {
    const TextCase cases[] = {{0x000000, "0"},      {0x0000CE, "ce"},     {0xFF0000, "ff0000"},
                              {0xFFFFFF, "ffffff"}, {0x0A0B0C, "a0b0c"},  {0x00FF00, "ff00"},
                              {0x000001, "1"},      {0x100000, "100000"}, {0xABCDEF, "abcdef"}};
    for (const TextCase& c : cases) {
        EXPECT_EQ(coloring::toColorText(c.rgb), c.text);
        EXPECT_EQ(coloring::colorFromText(c.text), c.rgb) << c.text;
    }
}

TEST(ColorText, TextThatIsNoNumberReadsBlack) {
    EXPECT_EQ(coloring::colorFromCurrent(std::nullopt), 0u);
    for (const char* text : {"", "x", "ff 00", "-1", "0x10", "12g"})
        EXPECT_EQ(coloring::colorFromText(text), 0u) << '"' << text << '"';
    // "0x" followed by upper-case digits is a number too.
    EXPECT_EQ(coloring::colorFromCurrent("FF"), 0xFFu);
}

} // namespace
