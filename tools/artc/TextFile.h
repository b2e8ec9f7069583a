#pragma once
// Whole-file reads and change-aware writes for the asset compiler.

#include "engine/base/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace artc {

// The file's bytes, or why they cannot be read (the caller names the file).
engine::Result<std::string> readTextFile(const std::filesystem::path& path);

// Writes `content` unless the file already holds exactly that, so the build
// does not recompile an unchanged output.
engine::Status writeFileIfChanged(const std::filesystem::path& path, std::string_view content);

} // namespace artc
