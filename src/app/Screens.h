#pragma once
// The fixed frame numbers, sequence names and labels of the app's screens.
// Frames are global: one list numbered from 1 holding "home", "coloring" and
// "drawing" in that order.

#include <array>
#include <cstddef>
#include <string_view>

namespace app::screens {

inline constexpr std::string_view kHome = "home";
inline constexpr std::string_view kColoring = "coloring";
inline constexpr std::string_view kDrawing = "drawing";

inline constexpr int kRootFrameCount = 110;
inline constexpr int kIntroLastFrame = 37;
// The home menu carries no label; it is frame 38 of "home".
inline constexpr int kHomeMenuFrame = 38;

inline constexpr int kMenuPageCount = 7;
inline constexpr int kFirstMenuPageFrame = 43;
inline constexpr std::array<std::string_view, kMenuPageCount> kMenuPageLabels = {
    "pg1", "pg2", "pg3", "pg4", "pg5", "pg6", "pg7"};
// Page 1 to 7.
constexpr int menuPageFrame(int page) {
    return kFirstMenuPageFrame - 1 + page;
}
constexpr std::string_view menuPageLabel(int page) {
    return kMenuPageLabels[static_cast<std::size_t>(page - 1)];
}

// Picture k (1 to 42) of the catalogue stands at frame 58 + k.
inline constexpr int kFirstPictureFrame = 59;
inline constexpr int kLastPictureFrame = 100;
constexpr int pictureFrame(int number) {
    return kFirstPictureFrame - 1 + number;
}

inline constexpr std::string_view kDrawLabel = "draw";
inline constexpr std::string_view kDraw2Label = "draw2";
inline constexpr int kDrawFrame = 109;
inline constexpr int kDraw2Frame = 110;

// Where each sequence may begin, and the frames it must hold.
struct SequenceBounds {
    std::string_view name;
    int firstFrom, firstTo; // the first frame lies in [firstFrom, firstTo]
    int holdsTo;            // the last frame is at least this one
};
inline constexpr std::array<SequenceBounds, 3> kSequenceBounds = {{
    {kHome, 1, 1, kHomeMenuFrame},
    {kColoring, 39, kFirstMenuPageFrame, kLastPictureFrame},
    {kDrawing, 101, kDrawFrame, kDraw2Frame},
}};

// Controls of the home menu and the menu pages.
inline constexpr std::string_view kColorButton = "color_btn";
inline constexpr std::string_view kDrawButton = "draw_btn";
inline constexpr std::string_view kHomeButton = "home_btn";
inline constexpr std::string_view kNextButton = "next_btn";
inline constexpr std::string_view kPrevButton = "perv_btn";

// The hook table has one entry for the home menu, each menu page, each
// picture and each board.
inline constexpr int kEntryHookCount = 1 + kMenuPageCount + 42 + 2;

} // namespace app::screens
