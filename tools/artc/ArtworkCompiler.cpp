#include "artc/ArtworkCompiler.h"

#include "artc/Manifest.h"
#include "artc/SvgLoader.h"
#include "artc/TextFile.h"

#include <algorithm>
#include <string>

namespace artc {

namespace fs = std::filesystem;

namespace {

// Whether `file` resolves (symbolic links followed) to somewhere inside `dir`.
bool insideFolder(const fs::path& file, const fs::path& dir) {
    std::error_code ec;
    const fs::path f = fs::weakly_canonical(file, ec);
    if (ec)
        return false;
    const fs::path d = fs::weakly_canonical(dir, ec);
    if (ec)
        return false;
    const auto [dirEnd, fileIt] = std::mismatch(d.begin(), d.end(), f.begin(), f.end());
    (void)fileIt;
    return dirEnd == d.end();
}

} // namespace

CompileResult compileArtwork(const fs::path& manifestPath) {
    CompileResult result;
    const std::string manifestName = manifestPath.string();
    const auto text = readTextFile(manifestPath);
    if (!text) {
        result.diagnostics.errors.push_back(
            {manifestName, 0, "cannot read the manifest: " + text.error().message});
        return result;
    }
    ManifestResult manifest = parseManifest(*text, manifestName);
    result.diagnostics = manifest.diagnostics;
    const fs::path assets = manifestPath.parent_path();
    for (const DocumentRef& ref : manifest.documents) {
        const fs::path file = assets / ref.id;
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            result.diagnostics.errors.push_back({manifestName, ref.line,
                                                 "document '" + ref.id + "' not found in " +
                                                     (assets.empty() ? "." : assets.string())});
            continue;
        }
        if (!insideFolder(file, assets.empty() ? fs::path(".") : assets)) {
            result.diagnostics.errors.push_back(
                {manifestName, ref.line, "document '" + ref.id + "' lies outside the assets"});
            continue;
        }
        SvgLoadResult loaded = loadSvgFile(file, file.string(), ref.id);
        result.diagnostics.append(loaded.diagnostics);
        if (loaded.document)
            manifest.artwork.documents.push_back(std::move(*loaded.document));
    }
    if (result.diagnostics.ok())
        result.artwork = std::move(manifest.artwork);
    return result;
}

} // namespace artc
