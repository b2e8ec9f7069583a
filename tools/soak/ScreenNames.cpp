#include "soak/ScreenNames.h"

#include "app/AppRoot.h"
#include "shell/FrameMap.h"

#include <algorithm>

namespace soak {

namespace {

void stripNames(engine::ArtNode& node) {
    node.name.clear();
    for (engine::ArtNode& child : node.children)
        stripNames(child);
}

// The artwork with every document node and layer unnamed, so that no name a
// hook asks for is found.
engine::Artwork unnamed(const engine::Artwork& art) {
    engine::Artwork copy = art;
    for (engine::ArtDocument& doc : copy.documents)
        stripNames(doc.root);
    for (engine::ClipDef& clip : copy.clips) {
        for (engine::Layer& layer : clip.layers)
            layer.name.clear();
    }
    return copy;
}

const std::vector<std::string> kNone;

} // namespace

engine::Result<ScreenNames> ScreenNames::fromArtwork(const engine::Artwork& art) {
    if (art.clips.empty() || art.clips.front().frameCount < shell::kRootFrameCount)
        return engine::Error{"the artwork has no root clip of " +
                             std::to_string(shell::kRootFrameCount) + " frames"};
    const engine::Artwork bare = unnamed(art);
    app::AppRoot root(bare, app::HostMode::Check);
    const int frames = root.timeline().frameCount();

    ScreenNames result;
    result.names_.resize(std::size_t(frames));
    result.screens_.resize(std::size_t(frames));
    for (int frame = 1; frame <= frames; ++frame) {
        if (!root.timeline().hasEntryHook(frame - 1))
            continue;
        const std::size_t before = root.missingNames().size();
        root.enterToCheck(frame);
        const auto& missing = root.missingNames();
        std::vector<std::string>& names = result.names_[std::size_t(frame - 1)];
        for (std::size_t i = before; i < missing.size(); ++i)
            names.push_back(missing[i].name);
        result.screens_[std::size_t(frame - 1)] =
            frame == shell::kHomeMenuFrame || !shell::screenLabel(frame).empty();
    }
    return result;
}

bool ScreenNames::isScreen(int frame) const {
    return frame >= 1 && frame <= frameCount() && screens_[std::size_t(frame - 1)];
}

const std::vector<std::string>& ScreenNames::names(int frame) const {
    if (frame < 1 || frame > frameCount())
        return kNone;
    return names_[std::size_t(frame - 1)];
}

} // namespace soak
