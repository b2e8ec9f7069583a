#include "platform/adsdk/BannerAnswer.h"

namespace platform::adsdk {

namespace {

// A banner answer is a handful of lines; far more is not an answer.
constexpr int kMaxLines = 100;

} // namespace

std::variant<BannerAnswer, std::string> parseBannerAnswer(std::string_view text) {
    BannerAnswer answer;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (++lineNumber > kMaxLines)
            return "the banner answer has more than " + std::to_string(kMaxLines) + " lines";
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty())
            continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            return "the banner answer's line " + std::to_string(lineNumber) +
                   " is not of the form key=value";
        const std::string_view key = line.substr(0, eq);
        const std::string_view value = line.substr(eq + 1);
        if (key == "image")
            answer.image = value;
        else if (key == "click")
            answer.click = value;
    }
    if (answer.image.empty())
        return std::string("the banner answer names no image");
    if (answer.click.empty())
        return std::string("the banner answer names no click address");
    return answer;
}

} // namespace platform::adsdk
