#include "app/ArtworkRequirements.h"

#include "app/AppRoot.h"
#include "shell/FrameMap.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace app {

namespace {

std::string where(int frame, std::string_view label) {
    std::string s = std::string(kManifestPath) + ": frame " + std::to_string(frame);
    if (!label.empty())
        s += " (\"" + std::string(label) + "\")";
    return s;
}

void checkSequences(const engine::ClipDef& clip, engine::Errors& errors) {
    for (const shell::SequenceBounds& b : shell::kSequenceBounds) {
        const auto it =
            std::find_if(clip.sequences.begin(), clip.sequences.end(),
                         [&](const engine::SequenceDef& s) { return s.name == b.name; });
        const std::string prefix =
            std::string(kManifestPath) + ": sequence \"" + std::string(b.name) + "\"";
        if (it == clip.sequences.end()) {
            errors.push_back(prefix + " is missing");
            continue;
        }
        if (it->firstFrame < b.firstFrom || it->firstFrame > b.firstTo) {
            errors.push_back(prefix + " begins at frame " + std::to_string(it->firstFrame) +
                             ", expected a frame from " + std::to_string(b.firstFrom) + " to " +
                             std::to_string(b.firstTo));
        }
        const int last = it->firstFrame + it->length - 1;
        if (last < b.holdsTo) {
            errors.push_back(prefix + " ends at frame " + std::to_string(last) +
                             ", expected it to hold frame " + std::to_string(b.holdsTo));
        }
    }
}

void checkLabel(const engine::ClipDef& clip, int frame, engine::Errors& errors) {
    const std::string_view label = shell::screenLabel(frame);
    if (label.empty())
        return;
    const auto it = std::find_if(clip.labels.begin(), clip.labels.end(),
                                 [&](const engine::FrameLabel& l) { return l.label == label; });
    if (it == clip.labels.end()) {
        errors.push_back(where(frame, label) + ": missing label \"" + std::string(label) + "\"");
    } else if (it->frame != frame) {
        errors.push_back(where(frame, label) + ": label \"" + std::string(label) +
                         "\" is on frame " + std::to_string(it->frame) + " instead");
    }
}

} // namespace

engine::Errors checkArtwork(const engine::Artwork& art) {
    engine::Errors errors;
    if (art.clips.empty()) {
        errors.push_back(std::string(kManifestPath) + ": no root clip");
        return errors;
    }
    const engine::ClipDef& clip = art.clips.front();
    if (clip.frameCount < shell::kRootFrameCount) {
        errors.push_back(std::string(kManifestPath) + ": root clip \"" + clip.name + "\" has " +
                         std::to_string(clip.frameCount) + " frames, expected at least " +
                         std::to_string(shell::kRootFrameCount));
        return errors;
    }
    checkSequences(clip, errors);

    // Every frame with an entry hook is a screen: enter it and let its hook
    // bind what it binds at run time.
    AppRoot root(art, HostMode::Check);
    for (int frame = 1; frame <= root.timeline().frameCount(); ++frame) {
        if (!root.timeline().hasEntryHook(frame - 1))
            continue;
        checkLabel(clip, frame, errors);
        const std::size_t before = root.missingNames().size();
        root.enterToCheck(frame);
        const auto& missing = root.missingNames();
        for (std::size_t i = before; i < missing.size(); ++i) {
            errors.push_back(where(missing[i].frame, missing[i].label) +
                             ": missing instance name \"" + missing[i].name + "\"");
        }
    }
    return errors;
}

} // namespace app
