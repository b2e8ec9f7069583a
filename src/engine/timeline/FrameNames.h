#pragma once
// How the objects of a frame become reachable by instance name. Shared by the
// frame sequencer and by anything that checks artwork ahead of time, so both
// see the same names.

#include "engine/display/DisplayObject.h"

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

using NameIndex = std::map<std::string, DisplayObject*, std::less<>>;

// Adds the named objects among `obj` and its descendants. A named object is
// indexed and not descended into, so the areas of a thumbnail's picture stay
// out of the menu page's names. The first name in drawing order wins.
void indexNames(DisplayObject& obj, NameIndex& index);
NameIndex indexNames(std::span<const std::unique_ptr<DisplayObject>> objects);

} // namespace engine
