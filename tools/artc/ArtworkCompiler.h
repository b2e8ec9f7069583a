#pragma once
// The asset compiler's pipeline: the manifest, then each document it names
// (once, however often it is placed), into one Artwork ready to encode.

#include "artc/Diagnostics.h"
#include "engine/artwork/ArtworkData.h"

#include <filesystem>
#include <optional>

namespace artc {

struct CompileResult {
    std::optional<engine::Artwork> artwork; // set when there are no errors
    Diagnostics diagnostics;
};

// Documents are read from the manifest's folder and never from outside it.
CompileResult compileArtwork(const std::filesystem::path& manifestPath);

} // namespace artc
