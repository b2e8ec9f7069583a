#pragma once
// Loads one SVG document into an ArtDocument: the XML library gives the
// elements, the path-data parser and style resolver read their attributes,
// and this builder makes the node tree, keeping every id as a node name.
// Named nodes get their local origin at the top left of their artwork.

#include "artc/ArtworkOrigin.h"
#include "artc/Diagnostics.h"
#include "engine/artwork/ArtworkData.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace artc {

struct SvgLoadResult {
    std::optional<engine::ArtDocument> document; // set when there are no errors
    Diagnostics diagnostics;
};

// `fileName` names the document in messages; `documentId` becomes its id.
SvgLoadResult loadSvg(std::string_view text, const std::string& fileName,
                      const std::string& documentId);
SvgLoadResult loadSvgFile(const std::filesystem::path& path, const std::string& fileName,
                          const std::string& documentId);

} // namespace artc
