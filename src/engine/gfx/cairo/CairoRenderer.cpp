#include "engine/gfx/cairo/CairoRenderer.h"

#include "engine/gfx/ImageBuffer.h"
#include "engine/gfx/ImageRows.h"
#include "engine/gfx/PixmanChannels.h"
#include "engine/gfx/PreparedForm.h"
#include "engine/gfx/RunImage.h"
#include "engine/gfx/cairo/CairoPaths.h"
#include "engine/gfx/cairo/StrokeFormStore.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace engine::cairo {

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

} // namespace

// One function for targets and sources alike: cairo takes non-const
// memory, and only a renderer made on a non-const buffer writes through it.
SurfacePtr surfaceOver(const ImageBuffer& image) {
    if (!image.data())
        return SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0));
    return SurfacePtr(cairo_image_surface_create_for_data(const_cast<std::uint8_t*>(image.data()),
                                                          CAIRO_FORMAT_ARGB32, image.width(),
                                                          image.height(), image.stride()));
}

CairoRenderer::CairoRenderer(ImageBuffer& target) : CairoRenderer(surfaceOver(target)) {}

CairoRenderer::CairoRenderer(const ImageRows& target)
    // The surface starts at the buffer's first row rather than the band's:
    // with the same origin, cairo and pixman place and round every pixel as
    // they would drawing the whole buffer. (Shifting the origin to the band
    // changes how gradients round.)
    : CairoRenderer(SurfacePtr(target.data() && target.rows() > 0
                                   ? cairo_image_surface_create_for_data(
                                         target.data(), CAIRO_FORMAT_ARGB32, target.width(),
                                         target.top() + target.rows(), target.stride())
                                   : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0))) {
    // Set before any save, so no popClip can lift it.
    cairo_rectangle(cr_.get(), 0, target.top(), target.width(), target.rows());
    cairo_clip(cr_.get());
}

CairoRenderer::CairoRenderer(SurfacePtr surface)
    : surface_(std::move(surface)), cr_(cairo_create(surface_.get())) {
    cairo_set_antialias(cr_.get(), CAIRO_ANTIALIAS_GOOD);
}

CairoRenderer::~CairoRenderer() {
    // The context goes first, so the surface's last reference goes with it:
    // destroyed, it is flushed and finished.
    cr_.reset();
    surface_.reset();
}

void CairoRenderer::flush() {
    cairo_surface_flush(surface_.get());
}

Status CairoRenderer::status() const {
    const cairo_status_t st = cairo_status(cr_.get());
    if (st != CAIRO_STATUS_SUCCESS)
        return Error{cairo_status_to_string(st)};
    return {};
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
    if (forms_ && strokeFromForm(path, paint, style))
        return;
    cairo_t* cr = cr_.get();
    if (!setSource(cr, paint))
        return;
    appendPath(cr, path);
    setStrokeStyle(cr, style);
    cairo_stroke(cr);
}

void CairoRenderer::pushClip(const Rect& device) {
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    ++clipDepth_;
    clipRects_.reset();
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    if (device.empty())
        cairo_rectangle(cr, 0, 0, 0, 0);
    else
        cairo_rectangle(cr, device.x, device.y, device.w, device.h);
    cairo_clip(cr);
    setTransform(transform_);
}

void CairoRenderer::pushClipRects(const Region& device, const Rect& extent) {
    // The rectangles' rows, across extent: a band's top and bottom cut
    // shapes on a pixel row's edge, which changes nothing. Rows that touch
    // or overlap are one band, as cairo is exact only within one rectangle.
    std::vector<std::pair<double, double>> rows;
    for (const DeviceRect& r : device) {
        const Rect in = r.toRect().intersected(extent);
        if (!in.empty())
            rows.emplace_back(in.y, in.bottom());
    }
    std::sort(rows.begin(), rows.end());
    std::vector<std::pair<double, double>> bands;
    for (const auto& r : rows) {
        if (!bands.empty() && r.first <= bands.back().second)
            bands.back().second = std::max(bands.back().second, r.second);
        else
            bands.push_back(r);
    }
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    ++clipDepth_;
    clipRects_.reset();
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    for (const auto& [top, bottom] : bands)
        cairo_rectangle(cr, extent.x, top, extent.w, bottom - top);
    if (bands.empty())
        cairo_rectangle(cr, 0, 0, 0, 0);
    cairo_clip(cr);
    setTransform(transform_);
}

const std::vector<DeviceRect>* CairoRenderer::clipRects() {
    if (!clipRects_) {
        cairo_t* cr = cr_.get();
        const SavedState saved(cr);
        cairo_identity_matrix(cr);
        const RectangleListPtr list(cairo_copy_clip_rectangle_list(cr));
        std::vector<DeviceRect> rects;
        bool whole = list && list->status == CAIRO_STATUS_SUCCESS;
        for (int i = 0; whole && i < list->num_rectangles; ++i) {
            const cairo_rectangle_t& r = list->rectangles[i];
            const DeviceRect d{int(r.x), int(r.y), int(r.width), int(r.height)};
            whole = d.toRect() == Rect{r.x, r.y, r.width, r.height};
            rects.push_back(d);
        }
        clipRects_.emplace(whole, std::move(rects));
    }
    return clipRects_->first ? &clipRects_->second : nullptr;
}

bool CairoRenderer::strokeFromForm(const Path& path, const Paint& paint, const StrokeStyle& style) {
    // Forms hold coverage alone, which an opaque colour turns into the
    // stroke's pixels exactly; anything else is stroked.
    // The form first: most strokes have none, and asking costs least.
    const auto* colour = std::get_if<Color>(&paint);
    if (!colour || colour->a != 0xFF)
        return false;
    const std::shared_ptr<const CoverageRuns> form = forms_->store().find(path, transform_, style);
    if (!form)
        return false;
    cairo_surface_t* target = surface_.get();
    if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS || !cairo_image_surface_get_data(target))
        return false;
    const std::vector<DeviceRect>* clip = clipRects();
    if (!clip)
        return false;
    const DeviceRect box = form->box();
    // cairo samples the rows of a shape that a clip's left or right side
    // cuts rather than computing their coverage exactly, so such a stroke
    // is left to cairo, to come out as it always has. (A top or bottom cut
    // changes no pixel.)
    for (const DeviceRect& r : *clip) {
        if (!r.intersected(box).empty() && (r.x > box.x || r.right() < box.right()))
            return false;
    }
    cairo_surface_flush(target);
    std::uint8_t* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    const std::uint32_t pixel = 0xFF000000U | std::uint32_t(colour->r) << 16 |
                                std::uint32_t(colour->g) << 8 | std::uint32_t(colour->b);
    for (const DeviceRect& r : *clip) {
        form->composite(data, stride, r, pixel);
        const DeviceRect touched = box.intersected(r);
        if (!touched.empty())
            cairo_surface_mark_dirty_rectangle(target, touched.x, touched.y, touched.w, touched.h);
    }
    return true;
}

void CairoRenderer::popClip() {
    assert(clipDepth_ > 0 && "popClip without pushClip");
    if (clipDepth_ == 0)
        return;
    --clipDepth_;
    clipRects_.reset();
    // The restore also brings back the matrix of the push; the current
    // transform may have changed since.
    cairo_restore(cr_.get());
    setTransform(transform_);
}

void CairoRenderer::clear(const Rect& device, Color color) {
    if (device.empty())
        return;
    cairo_t* cr = cr_.get();
    const SavedState saved(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
    cairo_new_path(cr);
    cairo_rectangle(cr, device.x, device.y, device.w, device.h);
    cairo_fill(cr);
}

bool CairoRenderer::drawImage(const ImageBuffer& image, int x, int y) {
    paintImage(image, x, y, CAIRO_OPERATOR_OVER);
    return true;
}

bool CairoRenderer::copyImage(const ImageBuffer& image, int x, int y) {
    paintImage(image, x, y, CAIRO_OPERATOR_SOURCE);
    return true;
}

std::optional<DeviceRect> CairoRenderer::clipRectangle() const {
    cairo_t* cr = cr_.get();
    const SavedState saved(cr);
    cairo_identity_matrix(cr);
    const RectangleListPtr list(cairo_copy_clip_rectangle_list(cr));
    if (!list || list->status != CAIRO_STATUS_SUCCESS || list->num_rectangles != 1)
        return std::nullopt;
    const cairo_rectangle_t& r = list->rectangles[0];
    const DeviceRect whole{int(r.x), int(r.y), int(r.width), int(r.height)};
    if (whole.toRect() != Rect{r.x, r.y, r.width, r.height})
        return std::nullopt;
    return whole;
}

bool CairoRenderer::drawImageWithin(const ImageBuffer& image, int x, int y, const Region& rects,
                                    bool replace) {
    if (image.width() == 0 || image.height() == 0 || rects.empty())
        return true;
    cairo_surface_t* target = surface_.get();
    const std::optional<DeviceRect> clip = clipRectangle();
    if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS || !clip ||
        !cairo_image_surface_get_data(target)) {
        // A path of the boxes, under whatever clip there is.
        const SurfacePtr source = surfaceOver(image);
        cairo_t* cr = cr_.get();
        const SavedState saved(cr);
        cairo_identity_matrix(cr);
        cairo_set_operator(cr, replace ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
        cairo_set_source_surface(cr, source.get(), x, y);
        cairo_new_path(cr);
        for (const DeviceRect& r : rects)
            cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_fill(cr);
        return true;
    }
    // Under a clip of one whole-pixel rectangle (a band's rows, the stage),
    // pixman composites each box straight from the bitmap, as cairo would,
    // without cairo first building and sorting a path of the boxes.
    cairo_surface_flush(target);
    const int width = cairo_image_surface_get_width(target);
    const int height = cairo_image_surface_get_height(target);
    const PixmanImagePtr destination(pixman_image_create_bits_no_clear(
        PIXMAN_a8r8g8b8, width, height,
        reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target)),
        cairo_image_surface_get_stride(target)));
    const PixmanImagePtr source(pixman_image_create_bits_no_clear(
        PIXMAN_a8r8g8b8, image.width(), image.height(),
        reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(image.data())), image.stride()));
    if (!destination || !source)
        return false;
    const DeviceRect within =
        clip->intersected({0, 0, width, height}).intersected({x, y, image.width(), image.height()});
    for (const DeviceRect& r : rects) {
        const DeviceRect box = r.intersected(within);
        if (box.empty())
            continue;
        if (replace) {
            // A copy row by row: for the small boxes of a fringe, pixman's
            // setup costs more than the pixels.
            auto* to = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target));
            const std::ptrdiff_t toStride = cairo_image_surface_get_stride(target) / 4;
            for (int row = box.y; row < box.bottom(); ++row)
                std::memcpy(to + row * toStride + box.x,
                            image.data() + std::ptrdiff_t(row - y) * image.stride() +
                                std::ptrdiff_t(box.x - x) * 4,
                            std::size_t(box.w) * 4);
        } else {
            pixman_image_composite32(PIXMAN_OP_OVER, source.get(), nullptr, destination.get(),
                                     box.x - x, box.y - y, 0, 0, box.x, box.y, box.w, box.h);
        }
        cairo_surface_mark_dirty_rectangle(target, box.x, box.y, box.w, box.h);
    }
    return true;
}

std::optional<CairoRenderer::DirectPixels> CairoRenderer::directPixels() {
    cairo_surface_t* target = surface_.get();
    const std::optional<DeviceRect> clip = clipRectangle();
    if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS || !clip ||
        !cairo_image_surface_get_data(target) ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return std::nullopt;
    cairo_surface_flush(target);
    const int width = cairo_image_surface_get_width(target);
    const int height = cairo_image_surface_get_height(target);
    return DirectPixels{reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target)),
                        cairo_image_surface_get_stride(target) / 4,
                        clip->intersected({0, 0, width, height})};
}

namespace {

// Whether `n` coverage bytes from m are all none or all whole; which in
// `whole`.
template <class Word> bool uniformRun(const std::uint8_t* m, bool& whole) {
    Word w;
    std::memcpy(&w, m, sizeof w);
    whole = w == static_cast<Word>(~Word{0});
    return w == 0 || whole;
}

// One row of `word`, opaque, through the coverage m OVER the pixels d, as
// pixman's solid source through an a8 mask rounds it.
void fillCoverageRow(std::uint32_t* d, const std::uint8_t* m, int width, std::uint32_t word) {
    for (int i = 0; i < width; ++i) {
        // Eight or four at a time where the coverage is none or whole:
        // most of a shape's pixels, inside it or beside it.
        const int run = i + 8 <= width ? 8 : i + 4 <= width ? 4 : 1;
        bool whole = false;
        if (run > 1 && (run == 8 ? uniformRun<std::uint64_t>(m + i, whole)
                                 : uniformRun<std::uint32_t>(m + i, whole))) {
            if (whole)
                std::fill_n(d + i, run, word);
            i += run - 1;
            continue;
        }
        const std::uint32_t a = m[i];
        if (a == 0)
            continue;
        if (a == 255) {
            d[i] = word;
            continue;
        }
        const std::uint32_t s = mulChannels(word, a);
        d[i] = addChannels(s, mulChannels(d[i], 255 - (s >> 24)));
    }
}

} // namespace

bool CairoRenderer::fillCoverageWithin(const CoverageView& coverage, int x, int y, Color color,
                                       const Region& rects) {
    if (coverage.width == 0 || coverage.height == 0 || rects.empty())
        return true;
    const std::optional<DirectPixels> pixels = directPixels();
    if (!pixels)
        return false;
    // The colour through the coverage, OVER what is there: exactly
    // pixman's solid source through an a8 mask. Small boxes (a fringe's)
    // are written pixel by pixel, pixman's setup costing more than their
    // pixels; large ones go through pixman, whose vector code composites
    // them faster, its images made at the first.
    const std::uint32_t word = 0xFF000000u | (std::uint32_t(color.r) << 16) |
                               (std::uint32_t(color.g) << 8) | std::uint32_t(color.b);
    const DeviceRect within = pixels->clip.intersected({x, y, coverage.width, coverage.height});
    constexpr int kPixmanPixels = 4096;
    PixmanImagePtr destination, source, mask;
    const auto makeImages = [&] {
        cairo_surface_t* target = surface_.get();
        destination.reset(pixman_image_create_bits_no_clear(
            PIXMAN_a8r8g8b8, cairo_image_surface_get_width(target),
            cairo_image_surface_get_height(target), pixels->data,
            cairo_image_surface_get_stride(target)));
        const pixman_color_t solid{std::uint16_t(color.r * 257), std::uint16_t(color.g * 257),
                                   std::uint16_t(color.b * 257), 0xFFFF};
        source.reset(pixman_image_create_solid_fill(&solid));
        mask.reset(pixman_image_create_bits_no_clear(
            PIXMAN_a8, coverage.width, coverage.height,
            reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(coverage.data)),
            coverage.stride));
        return destination && source && mask;
    };
    DeviceRect drawn;
    bool pixman = false, triedPixman = false;
    for (const DeviceRect& r : rects) {
        const DeviceRect box = r.intersected(within);
        if (box.empty())
            continue;
        drawn = drawn.united(box);
        if (box.w * box.h >= kPixmanPixels && !triedPixman) {
            triedPixman = true;
            pixman = makeImages();
        }
        if (pixman && box.w * box.h >= kPixmanPixels) {
            pixman_image_composite32(PIXMAN_OP_OVER, source.get(), mask.get(), destination.get(), 0,
                                     0, box.x - x, box.y - y, box.x, box.y, box.w, box.h);
            continue;
        }
        for (int row = box.y; row < box.bottom(); ++row)
            fillCoverageRow(pixels->row(row) + box.x,
                            coverage.data + std::ptrdiff_t(row - y) * coverage.stride + (box.x - x),
                            box.w, word);
    }
    if (!drawn.empty())
        cairo_surface_mark_dirty_rectangle(surface_.get(), drawn.x, drawn.y, drawn.w, drawn.h);
    return true;
}

bool CairoRenderer::drawRunsWithin(const RunImage& image, int x, int y, const Region& rects,
                                   bool replace) {
    if (image.empty() || rects.empty())
        return true;
    cairo_surface_t* target = surface_.get();
    if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS || !cairo_image_surface_get_data(target) ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return false;
    // The clip as cairo holds it: one rectangle for a band or the stage,
    // a band's rows for a repaint of many pieces.
    const std::vector<DeviceRect>* clip = clipRects();
    if (!clip)
        return false;
    cairo_surface_flush(target);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target));
    const std::ptrdiff_t stride = cairo_image_surface_get_stride(target) / 4;
    const DeviceRect within = DeviceRect{0, 0, cairo_image_surface_get_width(target),
                                         cairo_image_surface_get_height(target)}
                                  .intersected({x, y, image.width(), image.height()});
    DeviceRect drawn;
    for (const DeviceRect& c : *clip) {
        const DeviceRect inClip = c.intersected(within);
        for (const DeviceRect& r : rects) {
            const DeviceRect box = r.intersected(inClip);
            if (box.empty())
                continue;
            image.drawTo({box.x - x, box.y - y, box.w, box.h},
                         data + std::ptrdiff_t(box.y) * stride + box.x, stride,
                         replace ? RunImage::Op::Copy : RunImage::Op::Over);
            drawn = drawn.united(box);
        }
    }
    if (!drawn.empty())
        cairo_surface_mark_dirty_rectangle(target, drawn.x, drawn.y, drawn.w, drawn.h);
    return true;
}

void CairoRenderer::clearWithin(const Region& rects, Color color) {
    const std::optional<DirectPixels> pixels =
        color.a == 255 ? directPixels() : std::optional<DirectPixels>{};
    if (!pixels) {
        Renderer::clearWithin(rects, color);
        return;
    }
    const std::uint32_t word = 0xFF000000u | (std::uint32_t(color.r) << 16) |
                               (std::uint32_t(color.g) << 8) | std::uint32_t(color.b);
    DeviceRect drawn;
    for (const DeviceRect& r : rects) {
        const DeviceRect box = r.intersected(pixels->clip);
        if (box.empty())
            continue;
        for (int row = box.y; row < box.bottom(); ++row)
            std::fill_n(pixels->row(row) + box.x, box.w, word);
        drawn = drawn.united(box);
    }
    if (!drawn.empty())
        cairo_surface_mark_dirty_rectangle(surface_.get(), drawn.x, drawn.y, drawn.w, drawn.h);
}

bool CairoRenderer::drawForm(const PreparedForm& form, const Affine& toDevice) {
    if (form.bounds().empty() || !usable(toDevice))
        return true;
    const PreparedForm::Level level =
        form.level(std::sqrt(std::abs(toDevice.a * toDevice.d - toDevice.b * toDevice.c)));
    if (!level.image || level.image->width() == 0)
        return false;
    // The whole pixels round the form on the device.
    const Rect box = toDevice.mapRect(form.bounds());
    const int left = int(std::floor(box.x)) - 1, top = int(std::floor(box.y)) - 1;
    const int width = int(std::ceil(box.right())) + 1 - left;
    const int height = int(std::ceil(box.bottom())) + 1 - top;
    if (width > ImageBuffer::kMaxSide || height > ImageBuffer::kMaxSide)
        return false;
    // One bitmap for every form this renderer draws, grown as needed.
    if (formPixels_.width() < width || formPixels_.height() < height)
        formPixels_ = ImageBuffer(std::max(width, formPixels_.width()),
                                  std::max(height, formPixels_.height()));
    if (formPixels_.width() < width)
        return false;
    // Those pixels back to the form's units, then onto the level's bitmap.
    // Bilinear resampling from a size at most a half octave finer keeps the
    // edges as smooth as the paths draw them.
    const Affine toLevel = Affine::scaling(level.scale, level.scale) *
                           Affine::translation(-level.origin.x, -level.origin.y) *
                           toDevice.inverted() * Affine::translation(left, top);
    // Resampled whole, then composited through the clip: pixman steps its
    // sample point from the first pixel it draws, so resampling under each
    // clip rectangle would round a pixel differently under another clip.
    const auto image = [](const ImageBuffer& b, int w, int h) {
        return PixmanImagePtr(pixman_image_create_bits_no_clear(
            PIXMAN_a8r8g8b8, w, h,
            reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(b.data())), b.stride()));
    };
    const PixmanImagePtr source = image(*level.image, level.image->width(), level.image->height());
    const PixmanImagePtr pixels = image(formPixels_, width, height);
    pixman_transform_t m;
    const pixman_f_transform_t f{
        {{toLevel.a, toLevel.c, toLevel.tx}, {toLevel.b, toLevel.d, toLevel.ty}, {0, 0, 1}}};
    if (!source || !pixels || !pixman_transform_from_pixman_f_transform(&m, &f))
        return false;
    pixman_image_set_transform(source.get(), &m);
    pixman_image_set_filter(source.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_composite32(PIXMAN_OP_SRC, source.get(), nullptr, pixels.get(), 0, 0, 0, 0, 0, 0,
                             width, height);
    // Straight into the target through the clip's rectangles where it has
    // them, or else through cairo.
    cairo_surface_t* target = surface_.get();
    const std::vector<DeviceRect>* clip =
        cairo_status(cr_.get()) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_data(target)
            ? clipRects()
            : nullptr;
    if (!clip) {
        const SurfacePtr over(cairo_image_surface_create_for_data(
            formPixels_.data(), CAIRO_FORMAT_ARGB32, width, height, formPixels_.stride()));
        cairo_t* cr = cr_.get();
        const SavedState saved(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, over.get(), left, top);
        cairo_paint(cr);
        return true;
    }
    cairo_surface_flush(target);
    const PixmanImagePtr destination(pixman_image_create_bits_no_clear(
        PIXMAN_a8r8g8b8, cairo_image_surface_get_width(target),
        cairo_image_surface_get_height(target),
        reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target)),
        cairo_image_surface_get_stride(target)));
    if (!destination)
        return false;
    const DeviceRect within = DeviceRect{left, top, width, height}.intersected(
        {0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)});
    for (const DeviceRect& r : *clip) {
        const DeviceRect part = r.intersected(within);
        if (part.empty())
            continue;
        pixman_image_composite32(PIXMAN_OP_OVER, pixels.get(), nullptr, destination.get(),
                                 part.x - left, part.y - top, 0, 0, part.x, part.y, part.w, part.h);
        cairo_surface_mark_dirty_rectangle(target, part.x, part.y, part.w, part.h);
    }
    return true;
}

void CairoRenderer::paintImage(const ImageBuffer& image, int x, int y, cairo_operator_t op) {
    if (image.width() == 0 || image.height() == 0)
        return;
    // A surface of its own over the image's pixels for each draw: renderers
    // on several threads may show one image at once, and cairo objects are
    // safe to use from several threads only when each thread has its own.
    const SurfacePtr source = surfaceOver(image);
    cairo_t* cr = cr_.get();
    const SavedState saved(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, op);
    cairo_set_source_surface(cr, source.get(), x, y);
    cairo_paint(cr);
}

} // namespace engine::cairo
