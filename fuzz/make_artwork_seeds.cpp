// Makes the artwork decoder's seed blobs: each manifest given is compiled
// with the documents it names from the assets folder, then encoded.
//   make_artwork_seeds ASSETS_DIR OUT_DIR MANIFEST...

#include "artc/Manifest.h"
#include "artc/SvgLoader.h"
#include "artc/TextFile.h"
#include "engine/artwork/ArtworkCodec.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ASSETS_DIR OUT_DIR MANIFEST...\n", argv[0]);
        return 2;
    }
    const fs::path assets = argv[1];
    const fs::path out = argv[2];
    int failures = 0;
    for (int i = 3; i < argc; ++i) {
        const fs::path manifestPath = argv[i];
        const auto text = artc::readTextFile(manifestPath);
        if (!text) {
            std::fprintf(stderr, "%s: cannot read\n", argv[i]);
            ++failures;
            continue;
        }
        artc::ManifestResult manifest = artc::parseManifest(*text, manifestPath.string());
        bool ok = manifest.diagnostics.ok();
        for (const artc::DocumentRef& ref : manifest.documents) {
            artc::SvgLoadResult loaded =
                artc::loadSvgFile(assets / ref.id, (assets / ref.id).string(), ref.id);
            ok = ok && loaded.document.has_value();
            if (loaded.document)
                manifest.artwork.documents.push_back(std::move(*loaded.document));
        }
        if (!ok) {
            std::fprintf(stderr, "%s: does not compile\n", argv[i]);
            ++failures;
            continue;
        }
        const std::vector<std::uint8_t> blob = engine::encodeArtwork(manifest.artwork);
        const fs::path target = out / (manifestPath.stem().string() + ".art");
        const std::string_view bytes(reinterpret_cast<const char*>(blob.data()), blob.size());
        if (!artc::writeFileIfChanged(target, bytes)) {
            std::fprintf(stderr, "%s: cannot write\n", target.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
