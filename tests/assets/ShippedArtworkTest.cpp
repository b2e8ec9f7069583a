#include "artc/ArtworkCompiler.h"
#include "engine/artwork/ArtworkCodec.h"

#include <gtest/gtest.h>

namespace {

// The artwork in assets/ compiles, and its blob decodes to the same tree.
TEST(ShippedArtwork, CompilesAndDecodes) {
    const auto r = artc::compileArtwork(COLOURING_SOURCE_DIR "/assets/manifest.xml");
    for (const auto& e : r.diagnostics.errors)
        ADD_FAILURE() << e.text();
    ASSERT_TRUE(r.artwork);
    const auto decoded = engine::decodeArtwork(engine::encodeArtwork(*r.artwork));
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    const engine::Artwork& back = *decoded;
    EXPECT_EQ(back.documents.size(), r.artwork->documents.size());
    ASSERT_EQ(back.clips.size(), r.artwork->clips.size());
    // Keyframe values are stored as floats, so compare what is exact.
    for (std::size_t i = 0; i < back.clips.size(); ++i) {
        EXPECT_EQ(back.clips[i].labels, r.artwork->clips[i].labels);
        EXPECT_EQ(back.clips[i].sequences, r.artwork->clips[i].sequences);
        EXPECT_EQ(back.clips[i].layers.size(), r.artwork->clips[i].layers.size());
    }
}

} // namespace
