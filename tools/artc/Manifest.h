#pragma once
// Parses assets/manifest.xml: the stage, the clips with their sequences,
// labels and layers (documents placed on frame ranges, moved by keyframes).
// Checks everything that can be checked without the documents themselves.

#include "artc/Diagnostics.h"
#include "engine/artwork/ArtworkData.h"

#include <string>
#include <string_view>
#include <vector>

namespace artc {

// A document the manifest places, with the line of its first mention.
struct DocumentRef {
    std::string id; // path relative to assets/
    int line = 0;
};

struct ManifestResult {
    engine::Artwork artwork; // documents not loaded yet
    std::vector<DocumentRef> documents;
    Diagnostics diagnostics;
};

ManifestResult parseManifest(std::string_view text, const std::string& fileName);

// Whether `id` is a relative path that stays inside assets/: no root, no
// drive, no ".." or empty components, forward slashes only.
bool isSafeDocumentPath(std::string_view id);

} // namespace artc
