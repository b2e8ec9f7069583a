#pragma once
// The controls of the home menu and the menu pages. Where each screen stands
// (frames, labels, sequences) is the frame map, shell/FrameMap.h.

#include <string_view>

namespace app::screens {

inline constexpr std::string_view kColorButton = "color_btn";
inline constexpr std::string_view kDrawButton = "draw_btn";
inline constexpr std::string_view kHomeButton = "home_btn";
inline constexpr std::string_view kNextButton = "next_btn";
inline constexpr std::string_view kPrevButton = "perv_btn";

} // namespace app::screens
