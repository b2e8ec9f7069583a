#include "app/ArtworkRequirements.h"

#include "app/Screens.h"
#include "coloring/PictureCatalogue.h"
#include "coloring/PictureScreenNames.h"
#include "drawing/PenTables.h"
#include "engine/artwork/ArtworkBuilder.h"
#include "engine/timeline/FrameNames.h"

#include <algorithm>
#include <string_view>

namespace app {

namespace {

// One screen: its frame, its label (empty for the home menu) and the names
// its entry hook binds.
struct ScreenRequirement {
    int frame = 0;
    std::string_view label;
    std::vector<std::string> names;
};

std::vector<ScreenRequirement> screenRequirements() {
    std::vector<ScreenRequirement> screens;
    screens.push_back({screens::kHomeMenuFrame,
                       {},
                       {std::string(screens::kColorButton), std::string(screens::kDrawButton)}});
    const auto& catalogue = coloring::pictureCatalogue();
    for (int page = 1; page <= screens::kMenuPageCount; ++page) {
        ScreenRequirement r{screens::menuPageFrame(page), screens::menuPageLabel(page), {}};
        r.names.emplace_back(screens::kHomeButton);
        if (page < screens::kMenuPageCount)
            r.names.emplace_back(screens::kNextButton);
        if (page > 1)
            r.names.emplace_back(screens::kPrevButton);
        const int first = (page - 1) * coloring::kPicturesPerPage;
        for (int i = first; i < first + coloring::kPicturesPerPage; ++i)
            r.names.push_back(catalogue[static_cast<std::size_t>(i)].thumbnail);
        screens.push_back(std::move(r));
    }
    for (const coloring::PictureEntry& e : catalogue)
        screens.push_back({e.frame, e.label, coloring::pictureScreenNames(e)});
    // Both boards carry the same controls.
    std::vector<std::string> board;
    for (const drawing::ColorButton& b : drawing::kColorButtons)
        board.emplace_back(b.button);
    for (const drawing::WidthButton& b : drawing::kWidthButtons)
        board.emplace_back(b.button);
    board.emplace_back(drawing::kClearControl);
    board.emplace_back(drawing::kHomeControl);
    screens.push_back({screens::kDrawFrame, screens::kDrawLabel, board});
    screens.push_back({screens::kDraw2Frame, screens::kDraw2Label, std::move(board)});
    return screens;
}

std::string where(int frame, std::string_view label) {
    std::string s = std::string(kManifestPath) + ": frame " + std::to_string(frame);
    if (!label.empty())
        s += " (\"" + std::string(label) + "\")";
    return s;
}

void checkSequences(const engine::ClipDef& clip, std::vector<std::string>& errors) {
    for (const screens::SequenceBounds& b : screens::kSequenceBounds) {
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

void checkLabel(const engine::ClipDef& clip, const ScreenRequirement& screen,
                std::vector<std::string>& errors) {
    if (screen.label.empty())
        return;
    const auto it =
        std::find_if(clip.labels.begin(), clip.labels.end(),
                     [&](const engine::FrameLabel& l) { return l.label == screen.label; });
    if (it == clip.labels.end()) {
        errors.push_back(where(screen.frame, screen.label) + ": missing label \"" +
                         std::string(screen.label) + "\"");
    } else if (it->frame != screen.frame) {
        errors.push_back(where(screen.frame, screen.label) + ": label \"" +
                         std::string(screen.label) + "\" is on frame " + std::to_string(it->frame) +
                         " instead");
    }
}

void checkNames(const engine::Artwork& art, const engine::ClipDef& clip,
                const ScreenRequirement& screen, std::vector<std::string>& errors) {
    if (screen.names.empty())
        return;
    const auto objects = engine::buildFrame(art, clip, screen.frame);
    const engine::NameIndex names = engine::indexNames(objects);
    for (const std::string& name : screen.names) {
        if (!names.contains(name)) {
            errors.push_back(where(screen.frame, screen.label) + ": missing instance name \"" +
                             name + "\"");
        }
    }
}

} // namespace

std::vector<std::string> checkArtwork(const engine::Artwork& art) {
    std::vector<std::string> errors;
    if (art.clips.empty()) {
        errors.push_back(std::string(kManifestPath) + ": no root clip");
        return errors;
    }
    const engine::ClipDef& clip = art.clips.front();
    if (clip.frameCount < screens::kRootFrameCount) {
        errors.push_back(std::string(kManifestPath) + ": root clip \"" + clip.name + "\" has " +
                         std::to_string(clip.frameCount) + " frames, expected at least " +
                         std::to_string(screens::kRootFrameCount));
        return errors;
    }
    checkSequences(clip, errors);
    for (const ScreenRequirement& screen : screenRequirements()) {
        checkLabel(clip, screen, errors);
        checkNames(art, clip, screen, errors);
    }
    return errors;
}

} // namespace app
