#pragma once
// Checks, before the app runs, that the artwork carries everything the app's
// screens address: the root clip's frames, the three sequences within their
// bounds and every screen label on its frame. The instance names are found
// by running the app's own entry hooks on a root in check mode, so whatever a
// hook looks up or binds is what is checked, with no second list to keep in
// step. Each problem names the manifest, the frame (and its label) and what
// is missing, so a broken artwork fails the build instead of a tap at run time.

#include "engine/artwork/ArtworkData.h"
#include "engine/base/Result.h"

namespace app {

// The file every problem is reported against: artwork is laid out on frames
// there.
inline constexpr const char* kManifestPath = "assets/manifest.xml";

// Every problem found, in frame order; empty when the artwork can run the
// app. Builds a root of its own, which it discards: nothing of the check
// reaches a running app.
engine::Errors checkArtwork(const engine::Artwork& art);

} // namespace app
