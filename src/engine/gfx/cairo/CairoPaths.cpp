#include "engine/gfx/cairo/CairoPaths.h"

#include <algorithm>

namespace engine::cairo {

namespace {

cairo_line_cap_t toCairo(LineCap c) {
    switch (c) {
    case LineCap::Round:
        return CAIRO_LINE_CAP_ROUND;
    case LineCap::Square:
        return CAIRO_LINE_CAP_SQUARE;
    case LineCap::Butt:
        break;
    }
    return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t toCairo(LineJoin j) {
    switch (j) {
    case LineJoin::Round:
        return CAIRO_LINE_JOIN_ROUND;
    case LineJoin::Bevel:
        return CAIRO_LINE_JOIN_BEVEL;
    case LineJoin::Miter:
        break;
    }
    return CAIRO_LINE_JOIN_MITER;
}

} // namespace

void appendPath(cairo_t* cr, const Path& path) {
    cairo_new_path(cr);
    for (const PathSegment& s : path.segments()) {
        switch (s.verb) {
        case PathVerb::MoveTo:
            cairo_move_to(cr, s.points[0].x, s.points[0].y);
            break;
        case PathVerb::LineTo:
            cairo_line_to(cr, s.points[0].x, s.points[0].y);
            break;
        case PathVerb::CubicTo:
            cairo_curve_to(cr, s.points[0].x, s.points[0].y, s.points[1].x, s.points[1].y,
                           s.points[2].x, s.points[2].y);
            break;
        case PathVerb::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

void setStrokeStyle(cairo_t* cr, const StrokeStyle& style) {
    cairo_set_line_width(cr, style.width);
    cairo_set_line_cap(cr, toCairo(style.cap));
    cairo_set_line_join(cr, toCairo(style.join));
    cairo_set_miter_limit(cr, std::max(style.miterLimit, 1.0));
}

} // namespace engine::cairo
