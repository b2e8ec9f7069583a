#pragma once
// The one reader of SVG lengths, for shapes, viewports and gradients alike:
// a number in user units, optionally written with "px", or a percentage of a
// reference frame. Percentages of x-like attributes refer to the frame's
// width, y-like ones to its height and the rest (a radius) to its
// normalised diagonal, sqrt((w² + h²) / 2), as SVG defines.

#include "engine/base/Result.h"
#include "engine/geom/Geometry.h"

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace artc {

enum class Axis { X, Y, Diagonal };

// The size that 100% of `axis` stands for in `frame`.
double percentBase(const engine::Rect& frame, Axis axis);

// `text` in user units, percentages taken of `frame`. Surrounding white space
// is allowed; a space between the number and its unit, another unit or
// anything else is refused with a message that says what is accepted.
engine::Result<double> parseLength(std::string_view text, Axis axis, const engine::Rect& frame);

// The message for a refused length attribute, the same wherever it is read:
// "bad value '10mm' for width (...)".
std::string badLengthMessage(std::string_view attribute, std::string_view text,
                             const engine::Error& why);

// Reads one element's length attributes against one frame. An absent
// attribute gives the fallback; a bad one gives the fallback too and adds its
// message to `problems`, so every bad attribute is reported.
class LengthAttributes {
  public:
    LengthAttributes(const pugi::xml_node& element, const engine::Rect& frame,
                     engine::Errors& problems)
        : element_(element), frame_(frame), problems_(problems) {}

    double operator()(const char* name, Axis axis, double fallback) const;

  private:
    pugi::xml_node element_;
    engine::Rect frame_;
    engine::Errors& problems_;
};

} // namespace artc
