#include "artc/SvgReference.h"

namespace artc {

std::optional<std::string_view> hrefOf(const pugi::xml_node& element) {
    if (const pugi::xml_attribute a = element.attribute("href"))
        return std::string_view(a.value());
    if (const pugi::xml_attribute a = element.attribute("xlink:href"))
        return std::string_view(a.value());
    return std::nullopt;
}

engine::Result<pugi::xml_node> resolveReference(const IdMap& ids, std::string_view reference) {
    // Quoted by appending: GCC 12 warns falsely (-Wrestrict) on a
    // one-character literal added to a temporary string.
    std::string quoted(1, '\'');
    quoted += reference;
    quoted += '\'';
    if (reference.size() < 2 || !reference.starts_with('#'))
        return engine::Error{quoted +
                             " is not a reference to an element of this document, as \"#id\""};
    const auto found = ids.find(std::string(reference.substr(1)));
    if (found == ids.end())
        return engine::Error{"unknown reference " + quoted};
    return found->second;
}

} // namespace artc
