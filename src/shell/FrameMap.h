#pragma once
// Where every screen of the app stands in the artwork's one frame list: the
// three sequences, the frame and label of each screen, the menu page of each
// picture and the size of the entry-hook table. Frames are global: one list
// numbered from 1 holding "home", "coloring" and "drawing" in that order.
// Everything that needs a frame number or a screen label takes it from here.

#include <array>
#include <cstddef>
#include <string_view>

namespace shell {

inline constexpr std::string_view kHome = "home";
inline constexpr std::string_view kColoring = "coloring";
inline constexpr std::string_view kDrawing = "drawing";

inline constexpr int kRootFrameCount = 110;
inline constexpr int kIntroLastFrame = 37;
// The home menu carries no label; it is frame 38 of "home".
inline constexpr int kHomeMenuFrame = 38;

// The lead-ins bind nothing; each play run passes through them.
inline constexpr int kColoringLeadInFirst = 39;
inline constexpr int kColoringLeadInLast = 42;
inline constexpr int kDrawingLeadInFirst = 101;
inline constexpr int kDrawingLeadInLast = 108;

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

// Picture k (1 to 42) stands at frame 58 + k under label k of this list, and
// is listed on menu page ceil(k / 6). Pictures 13 to 42 are labelled by their
// number, so no label tells a page from a picture by its prefix alone.
inline constexpr int kPictureCount = 42;
inline constexpr int kPicturesPerPage = 6;
inline constexpr int kFirstPictureFrame = 59;
inline constexpr int kLastPictureFrame = kFirstPictureFrame + kPictureCount - 1;
inline constexpr std::array<std::string_view, kPictureCount> kPictureLabels = {
    "apple", "cat",  "dog",    "owl",  "clown", "elephant", "flower", "grapes", "lion",
    "melon", "beet", "rabbit", "pg13", "pg14",  "pg15",     "pg16",   "pg17",   "pg18",
    "pg19",  "pg20", "pg21",   "pg22", "pg23",  "pg24",     "pg25",   "pg26",   "pg27",
    "pg28",  "pg29", "pg30",   "pg31", "pg32",  "pg33",     "pg34",   "pg35",   "pg36",
    "pg37",  "pg38", "pg39",   "pg40", "pg41",  "pg42"};
constexpr int pictureFrame(int number) {
    return kFirstPictureFrame - 1 + number;
}
constexpr std::string_view pictureLabel(int number) {
    return kPictureLabels[static_cast<std::size_t>(number - 1)];
}
constexpr int pictureMenuPage(int number) {
    return (number + kPicturesPerPage - 1) / kPicturesPerPage;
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
    {kColoring, kColoringLeadInFirst, kFirstMenuPageFrame, kLastPictureFrame},
    {kDrawing, kDrawingLeadInFirst, kDrawFrame, kDraw2Frame},
}};

// The hook table has one entry for the home menu, each menu page, each
// picture and each board.
inline constexpr int kEntryHookCount = 1 + kMenuPageCount + kPictureCount + 2;

// The label the screen on `frame` carries; empty for the home menu and for
// frames that show no screen.
constexpr std::string_view screenLabel(int frame) {
    if (frame >= kFirstMenuPageFrame && frame < kFirstMenuPageFrame + kMenuPageCount)
        return menuPageLabel(frame - kFirstMenuPageFrame + 1);
    if (frame >= kFirstPictureFrame && frame <= kLastPictureFrame)
        return pictureLabel(frame - kFirstPictureFrame + 1);
    if (frame == kDrawFrame)
        return kDrawLabel;
    if (frame == kDraw2Frame)
        return kDraw2Label;
    return {};
}

} // namespace shell
