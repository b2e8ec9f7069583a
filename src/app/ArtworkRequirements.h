#pragma once
// Checks, before the app runs, that the artwork carries everything the app's
// screens address: the root clip's frames, the three sequences within their
// bounds, every screen label on its frame and every instance name each screen
// binds. Each problem names the manifest, the frame (and its label) and what
// is missing, so a broken artwork fails the build instead of a tap at run time.

#include "engine/artwork/ArtworkData.h"

#include <string>
#include <vector>

namespace app {

// The file every problem is reported against: artwork is laid out on frames
// there.
inline constexpr const char* kManifestPath = "assets/manifest.xml";

std::vector<std::string> checkArtwork(const engine::Artwork& art);

} // namespace app
