#include "artc/TextFile.h"

#include <cstdint>
#include <fstream>
#include <limits>

namespace artc {

engine::Result<std::string> readTextFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return engine::Error{"no such file"};
    if (!std::filesystem::is_regular_file(path, ec))
        return engine::Error{"not a regular file"};
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > std::numeric_limits<std::streamsize>::max())
        return engine::Error{"cannot tell its size"};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return engine::Error{"cannot open it"};
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    if (in.gcount() != static_cast<std::streamsize>(size))
        return engine::Error{"cannot read all of it"};
    return text;
}

engine::Status writeFileIfChanged(const std::filesystem::path& path, std::string_view content) {
    if (const auto existing = readTextFile(path); existing && *existing == content)
        return {};
    std::error_code ec;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    // Written beside the target and renamed over it, so an interrupted build
    // never leaves half a file that looks up to date.
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return engine::Error{"cannot create " + temp.string()};
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out.flush())
            return engine::Error{"cannot write " + temp.string()};
    }
    std::filesystem::rename(temp, path, ec);
    if (ec)
        return engine::Error{"cannot replace it: " + ec.message()};
    return {};
}

} // namespace artc
