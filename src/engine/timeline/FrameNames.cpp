#include "engine/timeline/FrameNames.h"

#include "engine/display/Container.h"

namespace engine {

void indexNames(DisplayObject& obj, NameIndex& index) {
    if (!obj.name().empty()) {
        index.emplace(obj.name(), &obj);
        return;
    }
    if (const auto* c = dynamic_cast<const Container*>(&obj)) {
        for (std::size_t i = 0; i < c->numChildren(); ++i)
            indexNames(c->childAt(i), index);
    }
}

NameIndex indexNames(std::span<const std::unique_ptr<DisplayObject>> objects) {
    NameIndex index;
    for (const auto& obj : objects)
        indexNames(*obj, index);
    return index;
}

} // namespace engine
