#include "coloring/PictureScreenNames.h"

#include <cassert>

namespace coloring {

std::string swatchName(int n) {
    assert(n >= 1 && n <= kSwatchCount);
    std::string name = "c";
    name += std::to_string(n);
    return name;
}

std::vector<std::string> pictureScreenNames(const PictureEntry& entry) {
    std::vector<std::string> names;
    names.reserve(1 + kSwatchCount + entry.areas.size());
    names.emplace_back(kBackControl);
    for (int n = 1; n <= kSwatchCount; ++n)
        names.push_back(swatchName(n));
    names.insert(names.end(), entry.areas.begin(), entry.areas.end());
    return names;
}

} // namespace coloring
