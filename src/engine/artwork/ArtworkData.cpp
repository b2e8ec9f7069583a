#include "engine/artwork/ArtworkData.h"

#include <algorithm>

namespace engine {

bool ArtNode::operator==(const ArtNode& o) const {
    if (kind != o.kind || name != o.name || transform != o.transform || opacity != o.opacity ||
        children != o.children)
        return false;
    // Item lists are shared between nodes; compare what they hold, not where.
    if (items == o.items)
        return true;
    if (!items || !o.items)
        return false;
    return *items == *o.items;
}

const ArtDocument* Artwork::findDocument(std::string_view id) const {
    const auto it = std::find_if(documents.begin(), documents.end(),
                                 [&](const ArtDocument& d) { return d.id == id; });
    return it == documents.end() ? nullptr : &*it;
}

const ClipDef* Artwork::findClip(std::string_view name) const {
    const auto it =
        std::find_if(clips.begin(), clips.end(), [&](const ClipDef& c) { return c.name == name; });
    return it == clips.end() ? nullptr : &*it;
}

} // namespace engine
