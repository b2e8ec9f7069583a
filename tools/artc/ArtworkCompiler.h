#pragma once
// The asset compiler's pipeline: the manifest, then each document it names
// (once, however often it is placed), into one Artwork ready to encode.

#include "artc/Diagnostics.h"
#include "engine/artwork/ArtworkData.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace artc {

struct CompileResult {
    std::optional<engine::Artwork> artwork; // set when there are no errors
    Diagnostics diagnostics;
};

// Documents are read from the manifest's folder and never from outside it.
CompileResult compileArtwork(const std::filesystem::path& manifestPath);

// One line per placeholder layer: clip, frame range, the labels on those
// frames if any, and the documents it shows.
std::vector<std::string> placeholderLines(const engine::Artwork& art);

} // namespace artc
