// artc: compiles assets/manifest.xml and the SVG documents it names into a
// C++ source that embeds the artwork.
//
//   artc MANIFEST --output FILE.cpp

#include "artc/ArtworkCompiler.h"
#include "artc/BlobSource.h"
#include "artc/TextFile.h"
#include "engine/artwork/ArtworkCodec.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

int usage() {
    std::fprintf(stderr, "usage: artc MANIFEST --output FILE.cpp\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string manifest, output;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--output" && i + 1 < argc)
            output = argv[++i];
        else if (!arg.starts_with("-") && manifest.empty())
            manifest = arg;
        else
            return usage();
    }
    if (manifest.empty() || output.empty())
        return usage();

    const artc::CompileResult result = artc::compileArtwork(manifest);
    for (const artc::Diagnostic& w : result.diagnostics.warnings)
        std::fprintf(stderr, "%s (warning)\n", w.text().c_str());
    for (const artc::Diagnostic& e : result.diagnostics.errors)
        std::fprintf(stderr, "%s\n", e.text().c_str());
    if (!result.artwork) {
        std::fprintf(stderr, "artc: %zu error(s)\n", result.diagnostics.errors.size());
        return 1;
    }
    const auto bytes = engine::encodeArtwork(*result.artwork);
    if (const auto written = artc::writeFileIfChanged(output, artc::blobSource(bytes)); !written) {
        std::fprintf(stderr, "%s: cannot write the output: %s\n", output.c_str(),
                     written.error().message.c_str());
        return 1;
    }
    return 0;
}
