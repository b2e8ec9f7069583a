#include "engine/gfx/cairo/StrokeFormStore.h"

#include "engine/gfx/ImageBuffer.h"
#include "engine/gfx/cairo/CairoHandles.h"
#include "engine/gfx/cairo/CairoPaths.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace engine {

namespace {

// Past this many pixels a stroke's box is drawn directly: its A8 bitmap
// would cost more memory, even for a moment, than the form saves time.
constexpr double kLargestBox = 16.0 * 1024 * 1024;
// The most a strip of a stroke's bitmap takes while it is rasterised.
constexpr std::size_t kStripBytes = std::size_t(1) << 20;

std::size_t mixHash(std::size_t seed, std::uint64_t v) {
    return seed ^ (std::size_t(v) + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2));
}

// The device pixels a stroke can touch: the path's bounds mapped by the
// transform, widened by the farthest a join or cap reaches, and a pixel of
// anti-aliasing.
DeviceRect strokeBox(const Path& path, const Affine& m, const StrokeStyle& style) {
    const Rect b = path.bounds();
    const Point corners[] = {
        {b.x, b.y}, {b.right(), b.y}, {b.x, b.bottom()}, {b.right(), b.bottom()}};
    constexpr double kFar = std::numeric_limits<double>::infinity();
    double l = kFar, t = kFar, r = -kFar, bt = -kFar;
    for (const Point p : corners) {
        const Point d = m.apply(p);
        l = std::min(l, d.x);
        t = std::min(t, d.y);
        r = std::max(r, d.x);
        bt = std::max(bt, d.y);
    }
    const double half = style.width / 2;
    const double join =
        style.join == LineJoin::Miter ? half * std::max(style.miterLimit, 1.0) : half;
    const double cap = style.cap == LineCap::Square ? half * std::sqrt(2.0) : half;
    const double reach =
        std::max(join, cap) * std::sqrt(m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d) + 2;
    if (!std::isfinite(l + t + r + bt + reach))
        return {};
    return DeviceRect::fromEdges(int(std::floor(l - reach)), int(std::floor(t - reach)),
                                 int(std::ceil(r + reach)), int(std::ceil(bt + reach)));
}

// The stroke rasterised by cairo, as the renderer would stroke it under the
// same transform, and coded. It is stroked in opaque black onto transparent ARGB32 pixels,
// whose alpha is then its coverage: cairo composites onto ARGB32 with its
// span renderer, as it does onto the frame, where an A8 bitmap would take
// another path that rounds the slivers where a stroke meets itself
// differently. The box is drawn a strip of rows at a time, so that a tall
// stroke needs no bitmap of its whole box even for a moment; a strip's top
// and bottom cut the stroke on pixel rows, which changes none of its
// pixels.
std::shared_ptr<const cairo::CoverageRuns>
rasterise(const Path& path, const Affine& m, const StrokeStyle& style, const DeviceRect& box) {
    if (box.empty() || box.w > 0xFFFF || double(box.w) * box.h > kLargestBox)
        return nullptr;
    const int stripRows = std::clamp(int(kStripBytes / (std::size_t(box.w) * 4)), 1, box.h);
    // A bitmap of its own, whose pages go back to the system once it is
    // freed (ImageBuffer), however large the heap's blocks have grown.
    ImageBuffer strip(box.w, stripRows);
    cairo::CoverageRuns::Builder runs(box);
    for (int top = 0; top < box.h; top += stripRows) {
        const int rows = std::min(stripRows, box.h - top);
        if (top > 0)
            std::memset(strip.data(), 0, std::size_t(strip.stride()) * std::size_t(rows));
        {
            const cairo::SurfacePtr surface(cairo_image_surface_create_for_data(
                strip.data(), CAIRO_FORMAT_ARGB32, box.w, rows, strip.stride()));
            // The strip's pixels stand where they do on the device: cairo
            // rounds a stroke's outline to its fixed point after the
            // transform, so the same transform, not one shifted by whole
            // pixels, gives the same pixels.
            cairo_surface_set_device_offset(surface.get(), -box.x, -(box.y + top));
            const cairo::ContextPtr cr(cairo_create(surface.get()));
            cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_GOOD);
            const cairo_matrix_t toDevice = {m.a, m.b, m.c, m.d, m.tx, m.ty};
            cairo_set_matrix(cr.get(), &toDevice);
            cairo_set_source_rgba(cr.get(), 0, 0, 0, 1);
            cairo::appendPath(cr.get(), path);
            cairo::setStrokeStyle(cr.get(), style);
            cairo_stroke(cr.get());
            cairo_surface_flush(surface.get());
            if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
                return nullptr;
        }
        runs.addRows(strip.data(), strip.stride(), rows);
    }
    return std::make_shared<const cairo::CoverageRuns>(runs.finish());
}

} // namespace

std::size_t StrokeForms::Store::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::uint64_t>{}(k.path);
    const Affine& m = k.toDevice;
    for (const double v : {m.a, m.b, m.c, m.d, m.tx, m.ty, k.style.width, k.style.miterLimit})
        h = mixHash(h, std::bit_cast<std::uint64_t>(v));
    return mixHash(h, std::uint64_t(k.style.cap) << 8 | std::uint64_t(k.style.join));
}

bool StrokeForms::Store::keyOf(const Path& path, const Affine& toDevice, const StrokeStyle& style,
                               Key& key) {
    if (path.version() == 0)
        return false;
    key = {path.version(), toDevice, style};
    return true;
}

std::shared_ptr<const cairo::CoverageRuns>
StrokeForms::Store::find(const Path& path, const Affine& toDevice, const StrokeStyle& style) {
    // An empty store, as on every screen with nothing prepared, answers
    // without the lock.
    if (empty_.load(std::memory_order_acquire))
        return {};
    Key key{};
    if (!keyOf(path, toDevice, style, key))
        return {};
    std::shared_ptr<Slot> slot;
    {
        const std::lock_guard lock(mutex_);
        const auto it = slots_.find(key);
        if (it == slots_.end())
            return {};
        slot = it->second;
        slot->lastUse = ++uses_;
    }
    // Waits for a form another thread is making.
    std::call_once(slot->made, [] {});
    if (!slot->form)
        return {};
    return slot->form;
}

void StrokeForms::Store::make(const Path& path, const Affine& toDevice, const StrokeStyle& style,
                              const DeviceRect& within) {
    Key key{};
    if (!keyOf(path, toDevice, style, key))
        return;
    const DeviceRect box = strokeBox(path, toDevice, style);
    if (box.x < within.x || box.right() > within.right())
        return;
    std::shared_ptr<Slot> slot;
    {
        const std::lock_guard lock(mutex_);
        auto [it, added] = slots_.try_emplace(key, nullptr);
        if (added)
            it->second = std::make_shared<Slot>();
        empty_.store(false, std::memory_order_release);
        slot = it->second;
        slot->lastUse = ++uses_;
    }
    std::call_once(slot->made, [&] {
        slot->form = rasterise(path, toDevice, style, box);
        const std::lock_guard lock(mutex_);
        // Counted only while the store still holds it (not cleared meanwhile).
        const auto it = slots_.find(key);
        if (slot->form && it != slots_.end() && it->second == slot) {
            bytes_ += slot->form->bytes();
            keepToBudget();
        }
    });
}

void StrokeForms::Store::keepToBudget() {
    if (bytes_ <= budget_)
        return;
    // Down to three quarters at once, so a full store is not sorted again at
    // every new form.
    std::vector<std::pair<std::uint64_t, const Key*>> byUse;
    byUse.reserve(slots_.size());
    for (const auto& [key, slot] : slots_)
        byUse.emplace_back(slot->lastUse, &key);
    std::sort(byUse.begin(), byUse.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<Key> dropped;
    std::size_t left = bytes_;
    for (const auto& [use, key] : byUse) {
        if (left <= budget_ / 4 * 3)
            break;
        const Slot& s = *slots_.at(*key);
        if (!s.form)
            continue; // still being made, or nothing to keep
        left -= s.form->bytes();
        dropped.push_back(*key);
    }
    for (const Key& k : dropped)
        slots_.erase(k);
    empty_.store(slots_.empty(), std::memory_order_release);
    bytes_ = left;
}

void StrokeForms::Store::clear() {
    const std::lock_guard lock(mutex_);
    slots_.clear();
    empty_.store(true, std::memory_order_release);
    bytes_ = 0;
}

std::size_t StrokeForms::Store::bytes() const {
    const std::lock_guard lock(mutex_);
    return bytes_;
}

std::size_t StrokeForms::Store::count() const {
    const std::lock_guard lock(mutex_);
    return slots_.size();
}

StrokeForms::StrokeForms(std::size_t budgetBytes) : store_(std::make_unique<Store>(budgetBytes)) {}

StrokeForms::~StrokeForms() = default;

void StrokeForms::prepare(const Path& path, const Affine& toDevice, const StrokeStyle& style,
                          const DeviceRect& within) {
    if (path.empty() || !(style.width > 0))
        return;
    store_->make(path, toDevice, style, within);
}

void StrokeForms::clear() {
    store_->clear();
}

std::size_t StrokeForms::bytes() const {
    return store_->bytes();
}

std::size_t StrokeForms::count() const {
    return store_->count();
}

std::size_t StrokeForms::budget() const {
    return store_->budget();
}

} // namespace engine
