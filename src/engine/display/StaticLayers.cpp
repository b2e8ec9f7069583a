#include "engine/display/StaticLayers.h"

#include "engine/display/Render.h"
#include "engine/display/Shape.h"
#include "engine/gfx/RenderBackend.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <typeinfo>

namespace engine {

namespace {

// Names the state a subtree is drawn from: FNV-1a over its values.
class Hasher {
  public:
    void add(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h_ ^= p[i];
            h_ *= 0x100000001b3ULL;
        }
    }
    template <class T> void add(const T& v) { add(&v, sizeof v); }
    void add(const Affine& m) {
        for (double d : {m.a, m.b, m.c, m.d, m.tx, m.ty})
            add(d);
    }
    void add(const ColorTransform& ct) {
        for (double d :
             {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier,
              ct.redOffset, ct.greenOffset, ct.blueOffset, ct.alphaOffset})
            add(d);
    }
    std::uint64_t value() const { return h_; }

  private:
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

// Whether the object is drawn live: a clip whose clicks change it (a fill
// target takes a colour), or an object whose class draws in its own way.
bool isLive(const DisplayObject& obj) {
    if (typeid(obj) != typeid(Shape) && !dynamic_cast<const Container*>(&obj))
        return true;
    return obj.kind() == ObjectKind::Clip && obj.receivesPointer() &&
           obj.hasHandlers(PointerEventType::Click);
}

// Whether the subtree holds a live object; its state goes into h.
bool hashSubtree(const DisplayObject& obj, Hasher& h) {
    h.add(obj.transform());
    h.add(obj.colorTransform());
    h.add(obj.visible());
    bool live = isLive(obj);
    if (const auto* shape = dynamic_cast<const Shape*>(&obj)) {
        // Artwork items are shared and never change; run-time drawing only
        // grows.
        h.add(shape->artItems().data());
        h.add(shape->drawnItems().size());
    } else if (const auto* c = dynamic_cast<const Container*>(&obj)) {
        h.add(c->pressedLook());
        h.add(c->numChildren());
        for (std::size_t i = 0; i < c->numChildren(); ++i)
            live = hashSubtree(c->childAt(i), h) || live;
    } else {
        h.add(&obj);
    }
    return live;
}

struct Planned {
    const DisplayObject* object;
    Affine parentToDevice;
    ColorTransform parentCt;
    bool live;
    std::uint64_t hash;
};

// Cuts the tree into units in drawing order: static subtrees whole, live
// objects whole, and containers holding both opened up.
void cut(const DisplayObject& obj, const Affine& parentToDevice, const ColorTransform& parentCt,
         std::vector<Planned>& out) {
    if (!obj.visible())
        return;
    const ColorTransform ct = parentCt.concat(obj.colorTransform());
    if (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0)
        return;
    Hasher h;
    const bool holdsLive = hashSubtree(obj, h);
    const auto* c = dynamic_cast<const Container*>(&obj);
    if (!holdsLive || isLive(obj) || !c) {
        h.add(parentToDevice);
        h.add(parentCt);
        out.push_back({&obj, parentToDevice, parentCt, holdsLive, h.value()});
        return;
    }
    const Affine m = c->childrenToDevice(parentToDevice * obj.transform());
    for (std::size_t i = 0; i < c->numChildren(); ++i)
        cut(c->childAt(i), m, ct, out);
}

// The device pixels the unit may touch, anti-aliased fringe included.
Rect devicePixels(const Planned& u) {
    const Rect b = (u.parentToDevice * u.object->transform()).mapRect(u.object->localBounds());
    if (b.empty() || !std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.w) ||
        !std::isfinite(b.h))
        return b.empty() ? Rect{} : Rect{-1e9, -1e9, 2e9, 2e9};
    return Rect::fromEdges(std::floor(b.x) - 2, std::floor(b.y) - 2, std::ceil(b.right()) + 2,
                           std::ceil(b.bottom()) + 2);
}

bool overlaps(const Rect& a, const std::vector<Rect>& others) {
    for (const Rect& o : others)
        if (!a.intersected(o).empty())
            return true;
    return false;
}

} // namespace

void StaticLayers::prepare(const Container& root, const Affine& toDevice, int width, int height,
                           const DeviceRect& stageArea, Color stageColor) {
    current_ = nullptr;
    root_ = &root;
    toDevice_ = toDevice;
    live_.clear();
    cachedUnits_ = 0;
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    if (width <= 0 || height <= 0 || bytes > kBudgetBytes)
        return;

    std::vector<Planned> units;
    cut(root, Affine{}, {}, units);
    std::vector<Rect> liveAreas;
    std::vector<const Planned*> cached;
    Hasher key;
    key.add(toDevice);
    key.add(width);
    key.add(height);
    key.add(stageArea);
    key.add(stageColor);
    for (const Planned& u : units) {
        const Rect pixels = devicePixels(u);
        if (pixels.empty())
            continue;
        if (u.live || overlaps(pixels, liveAreas)) {
            liveAreas.push_back(pixels);
            live_.push_back({u.object, toDevice * u.parentToDevice, u.parentCt});
        } else {
            cached.push_back(&u);
            key.add(u.hash);
        }
    }
    const std::uint64_t k = key.value();
    const bool seenBefore = k == lastKey_;
    lastKey_ = k;
    if (cached.empty())
        return;

    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->key == k) {
            entries_.splice(entries_.begin(), entries_, it);
            current_ = &entries_.front();
            break;
        }
    }
    if (!current_) {
        if (!seenBefore)
            return;
        ImageBuffer image(width, height);
        if (image.width() == 0)
            return;
        {
            const std::unique_ptr<Renderer> r = makeRenderer(image);
            r->pushClip(stageArea.toRect());
            r->clear(stageArea.toRect(), stageColor);
            for (const Planned* u : cached)
                renderObject(*u->object, *r, toDevice * u->parentToDevice, u->parentCt);
            r->popClip();
            if (!r->status())
                return;
        }
        while (!entries_.empty() && (entries_.size() + 1) * bytes > kBudgetBytes)
            entries_.pop_back();
        entries_.push_front({k, std::move(image)});
        current_ = &entries_.front();
        ++builds_;
    }
    cachedUnits_ = cached.size();
}

void StaticLayers::render(Renderer& renderer) const {
    if (!current_)
        return;
    if (!renderer.copyImage(current_->image, 0, 0)) {
        // A backend without bitmaps draws everything, as without a cache.
        renderObject(*root_, renderer, toDevice_);
        return;
    }
    for (const Unit& u : live_)
        renderObject(*u.object, renderer, u.parentToDevice, u.parentCt);
}

std::size_t StaticLayers::bytes() const {
    std::size_t n = 0;
    for (const Entry& e : entries_)
        n += std::size_t(e.image.stride()) * std::size_t(e.image.height());
    return n;
}

} // namespace engine
