#pragma once
// Per-channel arithmetic on premultiplied 8-bit ARGB words, rounded as
// pixman rounds it, so pixels this code composites match what pixman
// composites to the bit.

#include <cstdint>

namespace engine {

// x * a / 255 for each 8-bit channel of x (pixman's UN8x4_MUL_UN8).
inline std::uint32_t mulChannels(std::uint32_t x, std::uint32_t a) {
    std::uint32_t rb = (x & 0x00FF00FFu) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t ag = ((x >> 8) & 0x00FF00FFu) * a + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// s + d for each channel, saturated (UN8x4_ADD_UN8x4).
inline std::uint32_t addChannels(std::uint32_t s, std::uint32_t d) {
    std::uint32_t rb = (s & 0x00FF00FFu) + (d & 0x00FF00FFu);
    rb |= 0x01000100u - ((rb >> 8) & 0x00010001u);
    std::uint32_t ag = ((s >> 8) & 0x00FF00FFu) + ((d >> 8) & 0x00FF00FFu);
    ag |= 0x01000100u - ((ag >> 8) & 0x00010001u);
    return (rb & 0x00FF00FFu) | ((ag & 0x00FF00FFu) << 8);
}

} // namespace engine
