#pragma once
// The 42 pictures of the colouring book in menu order: where each stands in
// the frame list, its label, the thumbnail that opens it, the menu page that
// lists it, the suffix of its own members and its colourable areas. A
// constant table, fixed at build time.

#include "shell/FrameMap.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace coloring {

struct PictureEntry {
    int number = 0;                 // 1 to 42, place in menu order
    int frame = 0;                  // global frame: shell::pictureFrame(number)
    std::string_view label;         // label of the frame in "coloring"
    std::string thumbnail;          // label + "_btn"
    std::string_view menuPage;      // "pg1" to "pg7": number / 6, rounded up
    std::optional<int> suffix;      // of the picture's members; none for picture 1
    std::vector<std::string> areas; // colourable area instance names
};

inline constexpr int kPictureCount = shell::kPictureCount;
inline constexpr int kPicturesPerPage = shell::kPicturesPerPage;

// The rows in menu order; entry k - 1 is picture k.
const std::vector<PictureEntry>& pictureCatalogue();

// The row whose label is `label`; null when no picture carries it.
const PictureEntry* findPicture(std::string_view label);

} // namespace coloring
