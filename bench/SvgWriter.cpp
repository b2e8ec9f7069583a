#include "SvgWriter.h"

#include <charconv>
#include <cstdio>
#include <variant>

namespace benchsvg {

namespace {

// Shortest text that reads back as the same double.
void number(std::string& out, double v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, ec == std::errc() ? end : buf);
}

void attribute(std::string& out, const char* name, double v) {
    out += ' ';
    out += name;
    out += "=\"";
    number(out, v);
    out += '"';
}

void matrix(std::string& out, const char* name, const engine::Affine& m) {
    out += ' ';
    out += name;
    out += "=\"matrix(";
    const double values[] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    for (int i = 0; i < 6; ++i) {
        if (i > 0)
            out += ' ';
        number(out, values[i]);
    }
    out += ")\"";
}

std::string hex(engine::Color c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

const char* spreadName(engine::GradientSpread s) {
    switch (s) {
    case engine::GradientSpread::Reflect:
        return "reflect";
    case engine::GradientSpread::Repeat:
        return "repeat";
    case engine::GradientSpread::Pad:
        break;
    }
    return "pad";
}

void stops(std::string& out, const std::vector<engine::GradientStop>& list) {
    for (const engine::GradientStop& s : list) {
        out += "<stop";
        attribute(out, "offset", s.offset);
        out += " stop-color=\"" + hex(s.color) + "\"";
        attribute(out, "stop-opacity", s.color.a / 255.0);
        out += "/>";
    }
}

// An element id: the prefix and a number.
std::string elementId(char prefix, int number) {
    std::string id(1, prefix);
    id += std::to_string(number);
    return id;
}

} // namespace

SvgWriter::SvgWriter(int width, int height) : width_(width), height_(height) {}

void SvgWriter::paintAttributes(const engine::Paint& paint, const char* what) {
    std::string& out = body_;
    out += ' ';
    out += what;
    out += "=\"";
    if (const auto* color = std::get_if<engine::Color>(&paint)) {
        out += hex(*color) + "\"";
        attribute(out, (std::string(what) + "-opacity").c_str(), color->a / 255.0);
        return;
    }
    const std::string id = elementId('g', nextId_++);
    if (const auto* linear = std::get_if<engine::LinearGradient>(&paint)) {
        defs_ += "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\"";
        attribute(defs_, "x1", linear->start.x);
        attribute(defs_, "y1", linear->start.y);
        attribute(defs_, "x2", linear->end.x);
        attribute(defs_, "y2", linear->end.y);
        matrix(defs_, "gradientTransform", linear->transform);
        defs_ += std::string(" spreadMethod=\"") + spreadName(linear->spread) + "\">";
        stops(defs_, linear->stops);
        defs_ += "</linearGradient>\n";
    } else if (const auto* radial = std::get_if<engine::RadialGradient>(&paint)) {
        defs_ += "<radialGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\"";
        attribute(defs_, "cx", radial->center.x);
        attribute(defs_, "cy", radial->center.y);
        attribute(defs_, "fx", radial->focal.x);
        attribute(defs_, "fy", radial->focal.y);
        attribute(defs_, "r", radial->radius);
        matrix(defs_, "gradientTransform", radial->transform);
        defs_ += std::string(" spreadMethod=\"") + spreadName(radial->spread) + "\">";
        stops(defs_, radial->stops);
        defs_ += "</radialGradient>\n";
    }
    out += "url(#" + id + ")\"";
}

void SvgWriter::pathElement(const engine::Path& path) {
    std::string& out = body_;
    out += "<path";
    matrix(out, "transform", transform_);
    out += " d=\"";
    for (const engine::PathSegment& s : path.segments()) {
        static constexpr char kLetters[] = {'M', 'L', 'C', 'Z'};
        out += kLetters[static_cast<int>(s.verb)];
        for (const engine::Point& p : s.points) {
            out += ' ';
            number(out, p.x);
            out += ' ';
            number(out, p.y);
        }
    }
    out += '"';
    ++paths_;
}

void SvgWriter::fillPath(const engine::Path& path, const engine::Paint& paint,
                         engine::FillRule rule) {
    if (path.empty() || engine::isNone(paint))
        return;
    pathElement(path);
    paintAttributes(paint, "fill");
    body_ += rule == engine::FillRule::EvenOdd ? " fill-rule=\"evenodd\"" : "";
    body_ += "/>\n";
}

void SvgWriter::strokePath(const engine::Path& path, const engine::Paint& paint,
                           const engine::StrokeStyle& style) {
    if (path.empty() || engine::isNone(paint) || !(style.width > 0))
        return;
    static constexpr const char* kCaps[] = {"butt", "round", "square"};
    static constexpr const char* kJoins[] = {"miter", "round", "bevel"};
    pathElement(path);
    body_ += " fill=\"none\"";
    paintAttributes(paint, "stroke");
    attribute(body_, "stroke-width", style.width);
    body_ += std::string(" stroke-linecap=\"") + kCaps[static_cast<int>(style.cap)] + "\"";
    body_ += std::string(" stroke-linejoin=\"") + kJoins[static_cast<int>(style.join)] + "\"";
    attribute(body_, "stroke-miterlimit", style.miterLimit < 1 ? 1 : style.miterLimit);
    body_ += "/>\n";
}

void SvgWriter::pushClip(const engine::Rect& device) {
    const std::string id = elementId('c', nextId_++);
    defs_ += "<clipPath id=\"" + id + "\"><rect";
    attribute(defs_, "x", device.x);
    attribute(defs_, "y", device.y);
    attribute(defs_, "width", device.w);
    attribute(defs_, "height", device.h);
    defs_ += "/></clipPath>\n";
    body_ += "<g clip-path=\"url(#" + id + ")\">\n";
    ++openClips_;
}

void SvgWriter::popClip() {
    if (openClips_ == 0)
        return;
    --openClips_;
    body_ += "</g>\n";
}

void SvgWriter::clear(const engine::Rect& device, engine::Color color) {
    body_ += "<rect";
    attribute(body_, "x", device.x);
    attribute(body_, "y", device.y);
    attribute(body_, "width", device.w);
    attribute(body_, "height", device.h);
    body_ += " fill=\"" + hex(color) + "\"";
    attribute(body_, "fill-opacity", color.a / 255.0);
    body_ += "/>\n";
}

std::string SvgWriter::document() const {
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\"";
    attribute(out, "width", width_);
    attribute(out, "height", height_);
    out += " viewBox=\"0 0 " + std::to_string(width_) + " " + std::to_string(height_) + "\">\n";
    out += "<defs>\n" + defs_ + "</defs>\n" + body_;
    for (int i = 0; i < openClips_; ++i)
        out += "</g>\n";
    out += "</svg>\n";
    return out;
}

} // namespace benchsvg
