#include "engine/gfx/CairoRenderer.h"

#include "engine/gfx/ImageRows.h"

#include <algorithm>
#include <cairo.h>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

cairo_matrix_t toCairo(const Affine& m) {
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

bool finite(const Affine& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

// cairo refuses singular or non-finite matrices by putting the whole context
// into an error state for good, so those are screened out before use.
bool usable(const Affine& m) {
    return finite(m) && m.invertible();
}

void appendPath(cairo_t* cr, const Path& path) {
    cairo_new_path(cr);
    const std::vector<Point>& pts = path.points();
    std::size_t i = 0;
    for (PathVerb v : path.verbs()) {
        switch (v) {
        case PathVerb::MoveTo:
            cairo_move_to(cr, pts[i].x, pts[i].y);
            ++i;
            break;
        case PathVerb::LineTo:
            cairo_line_to(cr, pts[i].x, pts[i].y);
            ++i;
            break;
        case PathVerb::CubicTo:
            cairo_curve_to(cr, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, pts[i + 2].x,
                           pts[i + 2].y);
            i += 3;
            break;
        case PathVerb::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

cairo_extend_t toCairo(GradientSpread s) {
    switch (s) {
    case GradientSpread::Reflect:
        return CAIRO_EXTEND_REFLECT;
    case GradientSpread::Repeat:
        return CAIRO_EXTEND_REPEAT;
    case GradientSpread::Pad:
        break;
    }
    return CAIRO_EXTEND_PAD;
}

struct PatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

// Stops and placement shared by both gradient kinds. Returns false when the
// gradient paints nothing (no stops, or a gradient space squashed flat).
bool finishGradient(cairo_pattern_t* pattern, const std::vector<GradientStop>& stops,
                    const Affine& transform, GradientSpread spread) {
    if (stops.empty() || !usable(transform))
        return false;
    double last = 0;
    for (const GradientStop& s : stops) {
        // Offsets must not go back; a smaller one is raised to the previous.
        last = std::clamp(std::max(s.offset, last), 0.0, 1.0);
        cairo_pattern_add_color_stop_rgba(pattern, last, s.color.r / 255.0, s.color.g / 255.0,
                                          s.color.b / 255.0, s.color.a / 255.0);
    }
    // cairo's pattern matrix maps user space to pattern space.
    const cairo_matrix_t m = toCairo(transform.inverted());
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, toCairo(spread));
    return true;
}

// Sets the paint as the cairo source; false when there is nothing to paint.
bool setSource(cairo_t* cr, const Paint& paint) {
    if (const auto* c = std::get_if<Color>(&paint)) {
        if (c->a == 0)
            return false;
        cairo_set_source_rgba(cr, c->r / 255.0, c->g / 255.0, c->b / 255.0, c->a / 255.0);
        return true;
    }
    if (const auto* lg = std::get_if<LinearGradient>(&paint)) {
        PatternPtr p(cairo_pattern_create_linear(lg->start.x, lg->start.y, lg->end.x, lg->end.y));
        if (!finishGradient(p.get(), lg->stops, lg->transform, lg->spread))
            return false;
        cairo_set_source(cr, p.get());
        return true;
    }
    if (const auto* rg = std::get_if<RadialGradient>(&paint)) {
        if (!(rg->radius > 0))
            return false;
        PatternPtr p(cairo_pattern_create_radial(rg->focal.x, rg->focal.y, 0, rg->center.x,
                                                 rg->center.y, rg->radius));
        if (!finishGradient(p.get(), rg->stops, rg->transform, rg->spread))
            return false;
        cairo_set_source(cr, p.get());
        return true;
    }
    return false;
}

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

void CairoRenderer::CairoDeleter::operator()(cairo_t* cr) const {
    cairo_destroy(cr);
}

CairoRenderer::CairoRenderer(ImageBuffer& target) : CairoRenderer(cairo_create(target.surface())) {}

CairoRenderer::CairoRenderer(const ImageRows& target)
    : CairoRenderer(cairo_create(target.surface())) {
    // Set before any save, so no popClip can lift it.
    cairo_rectangle(cr_.get(), 0, target.top(), target.width(), target.rows());
    cairo_clip(cr_.get());
}

CairoRenderer::CairoRenderer(cairo_t* cr) : cr_(cr) {
    cairo_set_antialias(cr_.get(), CAIRO_ANTIALIAS_GOOD);
}

CairoRenderer::~CairoRenderer() {
    // Everything drawn must be in the bitmap once the renderer is gone.
    cairo_surface_flush(cairo_get_target(cr_.get()));
}

std::string CairoRenderer::error() const {
    const cairo_status_t st = cairo_status(cr_.get());
    return st == CAIRO_STATUS_SUCCESS ? std::string() : cairo_status_to_string(st);
}

void CairoRenderer::setTransform(const Affine& toDevice) {
    transform_ = toDevice;
    transformUsable_ = usable(toDevice);
    if (transformUsable_) {
        const cairo_matrix_t m = toCairo(toDevice);
        cairo_set_matrix(cr_.get(), &m);
    }
}

void CairoRenderer::fillPath(const Path& path, const Paint& paint, FillRule rule) {
    if (!transformUsable_ || path.empty())
        return;
    cairo_t* cr = cr_.get();
    if (!setSource(cr, paint))
        return;
    appendPath(cr, path);
    cairo_set_fill_rule(cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                      : CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

void CairoRenderer::strokePath(const Path& path, const Paint& paint, const StrokeStyle& style) {
    if (!transformUsable_ || path.empty() || !(style.width > 0))
        return;
    cairo_t* cr = cr_.get();
    if (!setSource(cr, paint))
        return;
    appendPath(cr, path);
    cairo_set_line_width(cr, style.width);
    cairo_set_line_cap(cr, toCairo(style.cap));
    cairo_set_line_join(cr, toCairo(style.join));
    cairo_set_miter_limit(cr, std::max(style.miterLimit, 1.0));
    cairo_stroke(cr);
}

void CairoRenderer::pushClip(const Rect& device) {
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    ++clipDepth_;
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    if (device.empty())
        cairo_rectangle(cr, 0, 0, 0, 0);
    else
        cairo_rectangle(cr, device.x, device.y, device.w, device.h);
    cairo_clip(cr);
    setTransform(transform_);
}

void CairoRenderer::popClip() {
    assert(clipDepth_ > 0 && "popClip without pushClip");
    if (clipDepth_ == 0)
        return;
    --clipDepth_;
    // The restore also brings back the matrix of the push; the current
    // transform may have changed since.
    cairo_restore(cr_.get());
    setTransform(transform_);
}

void CairoRenderer::clear(const Rect& device, Color color) {
    if (device.empty())
        return;
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
    cairo_new_path(cr);
    cairo_rectangle(cr, device.x, device.y, device.w, device.h);
    cairo_fill(cr);
    cairo_restore(cr);
}

bool CairoRenderer::drawImage(const ImageBuffer& image, int x, int y) {
    if (image.width() == 0 || image.height() == 0)
        return true;
    // A surface of its own over the image's pixels, rather than the image's
    // surface: renderers on several threads may show one image at once, and
    // cairo objects are safe to use from several threads only when each
    // thread has its own. The pixels are only read.
    const std::unique_ptr<cairo_surface_t, SurfaceDeleter> source(
        cairo_image_surface_create_for_data(cairo_image_surface_get_data(image.surface()),
                                            CAIRO_FORMAT_ARGB32, image.width(), image.height(),
                                            image.stride()));
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, source.get(), x, y);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

} // namespace engine
