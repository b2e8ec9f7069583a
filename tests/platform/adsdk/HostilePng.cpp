#include "HostilePng.h"

#include <cstdint>

namespace adstest {

namespace {

std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void appendBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

void appendChunk(std::string& out, const char* type, const std::string& data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = type + data;
    out += typed;
    appendBigEndian(out, crc32(typed));
}

// Bits least significant first, as deflate packs them.
class BitWriter {
  public:
    void put(std::uint32_t bits, int count) {
        for (int i = 0; i < count; ++i) {
            current_ |= static_cast<std::uint8_t>(((bits >> i) & 1u) << used_);
            if (++used_ == 8)
                flush();
        }
    }
    // A Huffman code goes most significant bit first.
    void putCode(std::uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i)
            put((code >> i) & 1u, 1);
    }
    std::string finish() {
        if (used_ > 0)
            flush();
        return std::move(bytes_);
    }

  private:
    void flush() {
        bytes_ += static_cast<char>(current_);
        current_ = 0;
        used_ = 0;
    }
    std::string bytes_;
    std::uint8_t current_ = 0;
    int used_ = 0;
};

// A zlib stream of `count` zeros: one literal, then matches of 258 bytes at
// distance 1, in a fixed-Huffman block (13 bits per 258 bytes).
std::string zlibZeros(std::size_t count) {
    BitWriter bits;
    bits.put(1, 1);        // last block
    bits.put(1, 2);        // fixed Huffman codes
    bits.putCode(0x30, 8); // literal 0
    for (std::size_t done = 1; done + 258 <= count; done += 258) {
        bits.putCode(0xC5, 8); // length 258 (code 285)
        bits.putCode(0, 5);    // distance 1
    }
    bits.putCode(0, 7); // end of block
    std::string out = "\x78\x01";
    out += bits.finish();
    // Adler-32 of zeros: a stays 1, b adds 1 per byte.
    appendBigEndian(out, static_cast<std::uint32_t>((count % 65521) << 16 | 1));
    return out;
}

} // namespace

std::string handMadePng(unsigned width, unsigned height, std::size_t zeroBytes) {
    std::string png = "\x89PNG\r\n\x1A\n";
    std::string header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", zlibZeros(zeroBytes));
    appendChunk(png, "IEND", "");
    return png;
}

} // namespace adstest
