#pragma once
// The one reader of references between elements of a document: the href of
// <use> and of gradients (SVG 2's plain href, or SVG 1.1's xlink:href) and
// the target of url(#id) paints. Only local references, "#id", are read;
// artwork never pulls in other files.

#include "engine/base/Result.h"

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

namespace artc {

// Every element with an id, by id.
using IdMap = std::unordered_map<std::string, pugi::xml_node>;

// The element's href as written, href taking precedence over xlink:href;
// nullopt when it has neither.
std::optional<std::string_view> hrefOf(const pugi::xml_node& element);

// The element that `reference` ("#id") names. The error says what is wrong:
// not a local reference, or no element with that id.
engine::Result<pugi::xml_node> resolveReference(const IdMap& ids, std::string_view reference);

} // namespace artc
