#pragma once
// Whole-file reads and change-aware writes for the asset compiler.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace artc {

// The file's bytes; nullopt when it cannot be read.
std::optional<std::string> readTextFile(const std::filesystem::path& path);

// Writes `content` unless the file already holds exactly that, so the build
// does not recompile an unchanged output. False when the write fails.
bool writeFileIfChanged(const std::filesystem::path& path, std::string_view content);

} // namespace artc
