/*
 * Turns SVG length text into user units and words the messages for text it refuses.
 * LengthAttributes looks up an attribute and hands its value to parseLength, which asks
 * percentBase for a reference size only when the unit is a percent sign.
 */
#include "artc/SvgLength.h"

#include "artc/NumberScanner.h"

#include <cmath>
#include <string>

namespace artc {

namespace {

constexpr std::string_view kAccepted = "expected a number, a number in px or a percentage";

} // namespace

double percentBase(const engine::Rect& frame, Axis axis) {
    switch (axis) {
    case Axis::X:
        return frame.w;
    case Axis::Y:
        return frame.h;
    case Axis::Diagonal:
        // For a 30 by 40 frame this gives sqrt((900 + 1600) / 2), about 35.36.
        return std::sqrt((frame.w * frame.w + frame.h * frame.h) / 2);
    }
    return 0;
}

engine::Result<double> parseLength(std::string_view text, Axis axis, const engine::Rect& frame) {
    const std::string_view t = trim(text);
    NumberScanner s(t);
    const auto number = s.number();
    if (!number)
        return engine::Error{std::string(kAccepted)};
    // The rest must match a unit exactly: "10px" leaves "px", but "10 px" leaves " px" with its
    // space and is refused.
    const std::string_view unit = t.substr(s.position());
    if (unit.empty() || unit == "px")
        return *number;
    if (unit == "%")
        return *number / 100 * percentBase(frame, axis);
    return engine::Error{"unit '" + std::string(unit) +
                         "' is not supported: " + std::string(kAccepted)};
}

std::string badLengthMessage(std::string_view attribute, std::string_view text,
                             const engine::Error& why) {
    return "bad value '" + std::string(text) + "' for " + std::string(attribute) + " (" +
           why.message + ")";
}

double LengthAttributes::operator()(const char* name, Axis axis, double fallback) const {
    const pugi::xml_attribute a = element_.attribute(name);
    if (!a)
        return fallback;
    const auto value = parseLength(a.value(), axis, frame_);
    if (!value) {
        // Only the added message tells a bad value from an absent one, as both return the
        // fallback.
        problems_.push_back(badLengthMessage(name, a.value(), value.error()));
        return fallback;
    }
    return *value;
}

} // namespace artc
