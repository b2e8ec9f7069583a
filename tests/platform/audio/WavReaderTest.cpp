// The WAV reader the sound embedding relies on: 16-bit PCM mono read with
// whatever chunks surround the data, everything else refused with a message
// saying what the file holds.

#include "platform/audio/WavReader.h"

#include <cstdint>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::audio {
namespace {

using testing::HasSubstr;

struct WavLayout {
    std::uint16_t format = 1, channels = 1, bits = 16;
    std::uint32_t rate = 22050;
    std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32768};
    bool extraChunk = false;     // an odd-sized LIST chunk before the data
    bool dataFirst = false;      // the data chunk before the format chunk
    std::uint32_t dataExtra = 0; // claims this many bytes beyond the file's end
};

void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void tag(std::vector<std::uint8_t>& b, const char* t) {
    b.insert(b.end(), t, t + 4);
}

std::vector<std::uint8_t> wav(const WavLayout& s) {
    std::vector<std::uint8_t> fmt, data, b;
    tag(fmt, "fmt ");
    put32(fmt, 16);
    put16(fmt, s.format);
    put16(fmt, s.channels);
    put32(fmt, s.rate);
    put32(fmt, s.rate * s.channels * s.bits / 8);
    put16(fmt, std::uint16_t(s.channels * s.bits / 8));
    put16(fmt, s.bits);
    tag(data, "data");
    put32(data, std::uint32_t(s.samples.size() * 2) + s.dataExtra);
    for (std::int16_t v : s.samples)
        put16(data, std::uint16_t(v));
    tag(b, "RIFF");
    put32(b, 0); // readers do not need the RIFF size
    tag(b, "WAVE");
    if (s.extraChunk) {
        tag(b, "LIST");
        put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0}); // padded to even
    }
    const auto& first = s.dataFirst ? data : fmt;
    const auto& second = s.dataFirst ? fmt : data;
    b.insert(b.end(), first.begin(), first.end());
    b.insert(b.end(), second.begin(), second.end());
    return b;
}

TEST(WavReader, ReadsMonoPcmPastOtherChunks) {
    for (bool extra : {false, true}) {
        WavLayout layout;
        layout.extraChunk = extra;
        const auto read = readWav(wav(layout));
        ASSERT_TRUE(read) << read.error().message;
        EXPECT_EQ(read->sampleRate, 22050);
        EXPECT_EQ(read->samples, layout.samples);
    }
}

TEST(WavReader, RefusesWhatItCannotPlay) {
    struct Case {
        const char* what;
        WavLayout layout;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"stereo", {.channels = 2}, "2 channels"},
        {"8-bit", {.bits = 8}, "8 bits"},
        {"float", {.format = 3, .bits = 32}, "format 3"},
        {"absurd rate", {.rate = 1000}, "1000 Hz"},
        {"no samples", {.samples = {}}, "no samples"},
        {"data first", {.dataFirst = true}, "before the format"},
        {"truncated", {.dataExtra = 100}, "runs past the end"},
    };
    for (const Case& c : cases) {
        const auto read = readWav(wav(c.layout));
        ASSERT_FALSE(read) << c.what;
        EXPECT_THAT(read.error().message, HasSubstr(c.message)) << c.what;
    }
}

TEST(WavReader, RefusesFilesThatAreNotWave) {
    const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_THAT(readWav(text).error().message, HasSubstr("not a RIFF WAVE"));
    std::vector<std::uint8_t> headerOnly;
    tag(headerOnly, "RIFF");
    put32(headerOnly, 4);
    tag(headerOnly, "WAVE");
    EXPECT_THAT(readWav(headerOnly).error().message, HasSubstr("no format chunk"));
    std::vector<std::uint8_t> oddData = wav({}); // ends with 5 samples of data
    oddData[oddData.size() - 10 - 4] += 1;       // the data size, now 11 bytes
    oddData.push_back(0);
    EXPECT_THAT(readWav(oddData).error().message, HasSubstr("odd number of bytes"));
}

} // namespace
} // namespace platform::audio
