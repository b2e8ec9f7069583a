#include "engine/display/StaticLayers.h"

#include "engine/display/Render.h"
#include "engine/display/Shape.h"
#include "engine/gfx/RenderBackend.h"
#include "engine/gfx/RunImage.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <optional>
#include <typeinfo>
#include <unordered_map>

namespace engine {

namespace {

// Names the state a subtree is drawn from: its values mixed in eight bytes
// at a time (a plan hashes the whole tree on every repaint).
class Hasher {
  public:
    void add(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; size >= 8; p += 8, size -= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            mix(word);
        }
        if (size > 0) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, size);
            mix(word ^ (std::uint64_t(size) << 56));
        }
    }
    // A pointer is hashed as its value: sizeof of a pointer is meant.
    // NOLINTNEXTLINE(bugprone-sizeof-expression)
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
    void mix(std::uint64_t word) {
        h_ = (h_ ^ word) * 0x9E3779B97F4A7C15ULL;
        h_ ^= h_ >> 29;
    }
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

// Whether an object draws in a way of its own: its state is its own, and
// nothing here can tell when its look changes.
bool drawsItsOwnWay(const DisplayObject& obj) {
    return typeid(obj) != typeid(Shape) && !dynamic_cast<const Container*>(&obj);
}

// Whether a paint lets what lies under it show through.
bool translucent(const Paint& paint) {
    if (const auto* c = std::get_if<Color>(&paint))
        return c->a < 255;
    const auto stops = [](const auto& gradient) {
        return std::any_of(gradient.stops.begin(), gradient.stops.end(),
                           [](const GradientStop& s) { return s.color.a < 255; });
    };
    if (const auto* g = std::get_if<LinearGradient>(&paint))
        return stops(*g);
    if (const auto* g = std::get_if<RadialGradient>(&paint))
        return stops(*g);
    return false;
}

bool translucent(const std::vector<ShapeItem>& items) {
    return std::any_of(items.begin(), items.end(), [](const ShapeItem& item) {
        return translucent(item.fill) || translucent(item.stroke);
    });
}

using NodeState = StaticLayerNode;
using NodeStates = std::unordered_map<const DisplayObject*, NodeState>;

// Records the state of obj and of every node below it; returns obj's, and
// its subtree hash (its state without its placement) in `subtree`.
NodeState visit(const DisplayObject& obj, const Affine& parentToDevice,
                const ColorTransform& parentCt, NodeStates& out, std::uint64_t& subtree) {
    // `form` names the same but the object's own colour transform: what a
    // flat unit's coverage is drawn from.
    Hasher h, form;
    h.add(obj.colorTransform());
    const auto both = [&](const auto& v) {
        h.add(v);
        form.add(v);
    };
    both(obj.transform());
    both(obj.visible());
    const bool own = drawsItsOwnWay(obj);
    NodeState state{0,
                    0,
                    isLive(obj),
                    own,
                    obj.colorTransform().alphaMultiplier < 1,
                    !own || obj.drawsSameUnderAnyClip()};
    if (const auto* shape = dynamic_cast<const Shape*>(&obj)) {
        state.translucent =
            state.translucent || translucent(shape->artItems()) || translucent(shape->drawnItems());
        // Artwork items are shared and never change; run-time drawing is
        // named by its version, which every edit moves on (a lineTo extends
        // the last item in place, leaving the count as it was).
        both(shape->artItems().data());
        both(shape->drawnVersion());
    } else if (const auto* c = dynamic_cast<const Container*>(&obj)) {
        both(c->pressedLook());
        both(c->numChildren());
        const Affine m = c->childrenToDevice(parentToDevice * obj.transform());
        const ColorTransform ct = parentCt.concat(obj.colorTransform());
        for (std::size_t i = 0; i < c->numChildren(); ++i) {
            std::uint64_t childSubtree = 0;
            const NodeState child = visit(c->childAt(i), m, ct, out, childSubtree);
            both(childSubtree);
            state.live = state.live || child.live;
            state.custom = state.custom || child.custom;
            state.translucent = state.translucent || child.translucent;
            state.clipExact = state.clipExact && child.clipExact;
        }
    } else {
        both(&obj);
    }
    subtree = h.value();
    both(parentToDevice);
    h.add(parentCt);
    state.key = h.value();
    state.form = form.value();
    out[&obj] = state;
    return state;
}

// Whether every paint of obj under ct, its own colour transform applied,
// comes out in one opaque colour, held in `color` once one is seen: its
// pixels are then that colour times their coverage.
bool flatInto(const DisplayObject& obj, const ColorTransform& parentCt,
              std::optional<Color>& color) {
    if (!obj.visible())
        return true;
    const ColorTransform ct = parentCt.concat(obj.colorTransform());
    if (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0)
        return true;
    const auto paintFlat = [&](const Paint& paint) {
        if (std::holds_alternative<std::monostate>(paint))
            return true;
        const auto* c = std::get_if<Color>(&paint);
        if (!c)
            return false;
        const Color shown = ct.apply(*c);
        if (shown.a != 255 || (color && *color != shown))
            return false;
        color = shown;
        return true;
    };
    const auto itemsFlat = [&](const std::vector<ShapeItem>& items) {
        return std::all_of(items.begin(), items.end(), [&](const ShapeItem& item) {
            return paintFlat(item.fill) && paintFlat(item.stroke);
        });
    };
    if (const auto* shape = dynamic_cast<const Shape*>(&obj))
        return typeid(obj) == typeid(Shape) && itemsFlat(shape->artItems()) &&
               itemsFlat(shape->drawnItems());
    const auto* c = dynamic_cast<const Container*>(&obj);
    if (!c || drawsItsOwnWay(obj))
        return false;
    for (std::size_t i = 0; i < c->numChildren(); ++i)
        if (!flatInto(c->childAt(i), ct, color))
            return false;
    return true;
}

std::optional<Color> flatColor(const DisplayObject& obj, const ColorTransform& parentCt) {
    std::optional<Color> color;
    if (!flatInto(obj, parentCt, color))
        return std::nullopt;
    return color;
}

struct Planned {
    const DisplayObject* object;
    Affine parentToDevice;
    ColorTransform parentCt;
    NodeState state;
    bool stable;     // drawn the same in the last plan
    bool formStable; // drawn the same but perhaps in another colour
};

// Cuts the tree into units in drawing order: static subtrees whole, live
// objects whole, and containers holding both opened up. A static container
// whose look changed since the last plan is opened too, so what it holds
// unchanged (a ring beside a new sparkle) stays a unit of its own.
void cut(const DisplayObject& obj, const Affine& parentToDevice, const ColorTransform& parentCt,
         const NodeStates& now, const NodeStates& last, std::vector<Planned>& out) {
    if (!obj.visible())
        return;
    const ColorTransform ct = parentCt.concat(obj.colorTransform());
    if (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0)
        return;
    const NodeState& state = now.at(&obj);
    const auto before = last.find(&obj);
    const bool stable = before != last.end() && before->second.key == state.key;
    const bool formStable = before != last.end() && before->second.form == state.form;
    const auto* c = dynamic_cast<const Container*>(&obj);
    const bool open = c && !isLive(obj) && (state.live || (before != last.end() && !stable));
    if (!open) {
        out.push_back({&obj, parentToDevice, parentCt, state, stable, formStable});
        return;
    }
    const Affine m = c->childrenToDevice(parentToDevice * obj.transform());
    for (std::size_t i = 0; i < c->numChildren(); ++i)
        cut(c->childAt(i), m, ct, now, last, out);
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

// The device pixels a unit drawn with toDevice may touch, anti-aliased
// fringe included: empty when it paints nothing, everywhere when that
// cannot be told.
DeviceRect unitDevicePixels(const Planned& u, const Affine& toDevice) {
    const Rect b =
        (toDevice * u.parentToDevice * u.object->transform()).mapRect(u.object->localBounds());
    if (b.empty())
        return {};
    if (!std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.w) || !std::isfinite(b.h) ||
        std::abs(b.x) > 1e7 || std::abs(b.y) > 1e7 || b.w > 1e7 || b.h > 1e7)
        return {-(1 << 28), -(1 << 28), 1 << 29, 1 << 29};
    return DeviceRect::fromEdges(int(std::floor(b.x)) - 2, int(std::floor(b.y)) - 2,
                                 int(std::ceil(b.right())) + 2, int(std::ceil(b.bottom())) + 2);
}

} // namespace

std::size_t StaticLayers::Entry::bytes() const {
    return std::size_t(image.stride()) * std::size_t(image.height()) + runs.bytes() +
           blocks.size() + std::size_t(mask.stride()) * std::size_t(mask.height()) +
           (fineShows.size() + 7) / 8 + (fineSolid.size() + 7) / 8;
}

DeviceRect StaticLayers::Entry::box() const {
    if (isCoverage())
        return {x, y, maskWidth, maskHeight};
    if (!runs.empty())
        return {x, y, runs.width(), runs.height()};
    return {x, y, image.width(), image.height()};
}

namespace {
int floorDiv(int v, int d) {
    return v >= 0 ? v / d : -((-v + d - 1) / d);
}
} // namespace

void StaticLayers::Entry::findBlocks() {
    const DeviceRect own = box();
    const int w = own.w, h = own.h;
    if (w == 0 || h == 0)
        return;
    bx = floorDiv(x, kBlock);
    by = floorDiv(y, kBlock);
    blockCols = floorDiv(x + w - 1, kBlock) - bx + 1;
    blockRows = floorDiv(y + h - 1, kBlock) - by + 1;
    blocks.assign(std::size_t(blockCols) * std::size_t(blockRows), 0);
    fx = floorDiv(x, kFine);
    fy = floorDiv(y, kFine);
    fineCols = floorDiv(x + w - 1, kFine) - fx + 1;
    fineRows = floorDiv(y + h - 1, kFine) - fy + 1;
    fineShows.assign(std::size_t(fineCols) * std::size_t(fineRows), false);
    // A cell is whole when it lies inside the coverage and every pixel of
    // it is covered.
    if (isCoverage())
        fineSolid.assign(fineShows.size(), true);
    // Row by row, cell by cell: each cell's span of the row is looked at
    // as a whole.
    for (int row = 0; row < h; ++row) {
        const std::size_t fineRow =
            std::size_t(floorDiv(y + row, kFine) - fy) * std::size_t(fineCols);
        // The rows of a cell that the box cuts at its top or bottom.
        const bool edgeRow = (row == 0 && floorDiv(y, kFine) * kFine != y) ||
                             (row == h - 1 && floorDiv(y + h, kFine) * kFine != y + h);
        for (int cell = 0; cell < fineCols; ++cell) {
            const int left = std::max(0, (fx + cell) * kFine - x);
            const int right = std::min(w, (fx + cell + 1) * kFine - x);
            bool shows = false, whole = right - left == kFine && !edgeRow;
            if (isCoverage()) {
                const std::uint8_t* p = mask.data() + std::ptrdiff_t(row) * maskStride;
                for (int col = left; col < right; ++col) {
                    shows = shows || p[col] != 0;
                    whole = whole && p[col] == 255;
                }
                if (!whole)
                    fineSolid[fineRow + std::size_t(cell)] = false;
            } else {
                // Premultiplied: a pixel that shows nothing is all zero.
                const auto* p = reinterpret_cast<const std::uint32_t*>(
                    image.data() + std::ptrdiff_t(row) * image.stride());
                for (int col = left; col < right && !shows; ++col)
                    shows = p[col] != 0;
            }
            if (shows)
                fineShows[fineRow + std::size_t(cell)] = true;
        }
    }
    // A block shows something where one of its cells does.
    constexpr int kCells = kBlock / kFine;
    for (int row = 0; row < fineRows; ++row)
        for (int col = 0; col < fineCols; ++col)
            if (fineShows[std::size_t(row * fineCols + col)])
                blocks[std::size_t(floorDiv(fy + row, kCells) - by) * std::size_t(blockCols) +
                       std::size_t(floorDiv(fx + col, kCells) - bx)] = 1;
}

bool StaticLayers::Entry::showsFine(int col, int row) const {
    col -= fx;
    row -= fy;
    return col >= 0 && row >= 0 && col < fineCols && row < fineRows &&
           fineShows[std::size_t(row * fineCols + col)];
}

bool StaticLayers::Entry::showsWithin(const DeviceRect& r) const {
    // A rectangle of many cells is taken to show something: looking costs
    // more than compositing it would.
    constexpr int kMostCells = 16;
    const int col0 = std::max(0, floorDiv(r.x, kFine) - fx);
    const int col1 = std::min(fineCols - 1, floorDiv(r.right() - 1, kFine) - fx);
    const int row0 = std::max(0, floorDiv(r.y, kFine) - fy);
    const int row1 = std::min(fineRows - 1, floorDiv(r.bottom() - 1, kFine) - fy);
    if ((col1 - col0 + 1) * (row1 - row0 + 1) > kMostCells)
        return true;
    for (int row = row0; row <= row1; ++row)
        for (int col = col0; col <= col1; ++col)
            if (fineShows[std::size_t(row) * std::size_t(fineCols) + std::size_t(col)])
                return true;
    return false;
}

Region StaticLayers::Entry::shownWithin(const Region& region) const {
    std::vector<DeviceRect> out;
    const DeviceRect own = box();
    for (const DeviceRect& area : region) {
        const DeviceRect r = area.intersected(own);
        if (r.empty())
            continue;
        const int row0 = floorDiv(r.y, kBlock) - by, row1 = floorDiv(r.bottom() - 1, kBlock) - by;
        const int col0 = floorDiv(r.x, kBlock) - bx, col1 = floorDiv(r.right() - 1, kBlock) - bx;
        for (int row = row0; row <= row1; ++row) {
            const int top = std::max(r.y, (by + row) * kBlock);
            const int bottom = std::min(r.bottom(), (by + row + 1) * kBlock);
            const std::uint8_t* cells = &blocks[std::size_t(row) * std::size_t(blockCols)];
            for (int col = col0; col <= col1;) {
                if (!cells[col]) {
                    ++col;
                    continue;
                }
                const int start = col;
                while (col <= col1 && cells[col])
                    ++col;
                const int left = std::max(r.x, (bx + start) * kBlock);
                const int right = std::min(r.right(), (bx + col) * kBlock);
                out.push_back(DeviceRect::fromEdges(left, top, right, bottom));
            }
        }
    }
    return Region::of(out);
}

const StaticLayers::Entry* StaticLayers::find(std::uint64_t key) {
    const auto found = index_.find(key);
    if (found == index_.end())
        return nullptr;
    entries_.splice(entries_.begin(), entries_, found->second);
    entries_.front().plan = plan_;
    return &entries_.front();
}

bool StaticLayers::makeRoom(std::size_t more) {
    for (auto it = entries_.end(); bytes_ + more > budget_ && it != entries_.begin();) {
        --it;
        // What the last few plans used is kept too: a unit whose look
        // changes for a moment (an area pressed, an effect passing over it)
        // comes back to its bitmap.
        if (plan_ - it->plan < kRecentPlans)
            continue;
        bytes_ -= it->bytes();
        index_.erase(it->key);
        it = entries_.erase(it);
    }
    // Whatever is left beyond the budget, the screen shown uses.
    return bytes_ + more <= std::max(budget_, screenCap_);
}

std::optional<ImageBuffer> StaticLayers::takeUnused(const DeviceRect& at) {
    for (auto it = entries_.end(); it != entries_.begin();) {
        --it;
        if (it->plan == plan_ || it->isCoverage() || it->x != at.x || it->y != at.y ||
            it->image.width() != at.w || it->image.height() != at.h)
            continue;
        bytes_ -= it->bytes();
        ImageBuffer image = std::move(it->image);
        index_.erase(it->key);
        entries_.erase(it);
        image.clear();
        return image;
    }
    return std::nullopt;
}

const StaticLayers::Entry* StaticLayers::add(std::uint64_t key, ImageBuffer image, int x, int y,
                                             bool findBlocks) {
    Entry entry{.key = key, .image = std::move(image), .x = x, .y = y, .plan = plan_};
    if (findBlocks) {
        entry.findBlocks();
        // Kept as runs where the renderer draws those and they take less.
        if (coverageForms_) {
            RunImage runs(entry.image.width());
            runs.appendRows(entry.image.data(), entry.image.stride(), entry.image.height());
            runs.shrink();
            if (runs.bytes() <
                std::size_t(entry.image.stride()) * std::size_t(entry.image.height())) {
                entry.runs = std::move(runs);
                entry.image = ImageBuffer(0, 0);
            }
        }
    }
    return add(std::move(entry));
}

const StaticLayers::Entry* StaticLayers::add(Entry entry) {
    entries_.push_front(std::move(entry));
    Entry& added = entries_.front();
    index_[added.key] = entries_.begin();
    bytes_ += added.bytes();
    ++builds_;
    built_.add(added.box());
    return &added;
}

// What the next render takes from where, worked out from the tree, the
// device and the last plan's view of the nodes alone; the bitmaps it names
// are looked up and built afterwards.
struct StaticLayers::Plan {
    // One unit drawn above the stage's bitmap.
    struct Above {
        std::size_t unit;      // in units
        DeviceRect pixels;     // the device pixels it may paint
        DeviceRect kept;       // where a bitmap of its own lies; empty for none
        std::uint64_t key = 0; // that bitmap's name
        bool coverage = false; // kept as the coverage of a flat unit
        Color color;           // that unit's colour
    };

    std::vector<Planned> units;      // in drawing order
    NodeStates nodes;                // every node as this plan sees it
    std::uint64_t baseKey = 0;       // the stage bitmap's name
    std::vector<std::size_t> cached; // units in the stage's bitmap
    std::vector<Above> above;        // units drawn over it, in order

    Plan(const Container& root, const Affine& toDevice, int width, int height,
         const DeviceRect& stageArea, Color stageColor, const NodeStates& last, bool coverageForms);
};

StaticLayers::Plan::Plan(const Container& root, const Affine& toDevice, int width, int height,
                         const DeviceRect& stageArea, Color stageColor, const NodeStates& last,
                         bool coverageForms) {
    nodes.reserve(last.size());
    std::uint64_t rootSubtree = 0;
    visit(root, Affine{}, {}, nodes, rootSubtree);
    cut(root, Affine{}, {}, nodes, last, units);

    // The stage's bitmap holds every unit that no live unit drawn before it
    // touches; the rest are drawn over it.
    std::vector<Rect> liveAreas;
    Hasher key;
    key.add(toDevice);
    key.add(width);
    key.add(height);
    key.add(stageArea);
    key.add(stageColor);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Planned& u = units[i];
        const Rect pixels = devicePixels(u);
        if (pixels.empty())
            continue;
        if (u.state.live || overlaps(pixels, liveAreas)) {
            liveAreas.push_back(pixels);
            above.push_back({i, unitDevicePixels(u, toDevice), {}, 0, false, {}});
        } else {
            cached.push_back(i);
            key.add(u.state.key);
        }
    }
    baseKey = key.value();

    // Only opaque paint within the stage's sides gets a bitmap of its own:
    // the stage's side cuts the others, and a bitmap's edge would cut them
    // differently. Layers that let one another show through round
    // differently when stacked ahead of time, so they are drawn as they are.
    for (Above& a : above) {
        const Planned& u = units[a.unit];
        const DeviceRect kept = a.pixels.intersected(stageArea);
        const bool spriteable =
            !u.state.custom && !u.state.translucent && u.parentCt.alphaMultiplier >= 1;
        if (!spriteable || kept.empty() || a.pixels.x < stageArea.x ||
            a.pixels.right() > stageArea.right())
            continue;
        // A flat unit's coverage is named without its colour: a tap that
        // recolours it keeps it.
        const std::optional<Color> flat =
            coverageForms ? flatColor(*u.object, u.parentCt) : std::nullopt;
        Hasher h;
        h.add(flat ? u.state.form : u.state.key);
        h.add(flat.has_value());
        h.add(toDevice);
        h.add(kept);
        a.kept = kept;
        a.key = h.value();
        a.coverage = flat.has_value();
        a.color = flat.value_or(Color{});
    }
}

namespace {

// `image`, transparent, drawn by `draw`; empty when it could not be made or
// drawn.
template <class Draw> std::optional<ImageBuffer> drawnBitmap(ImageBuffer image, Draw draw) {
    if (!image.width())
        return std::nullopt;
    {
        const std::unique_ptr<Renderer> r = makeRenderer(image);
        draw(*r);
        if (!r->status())
            return std::nullopt;
    }
    // Only once its renderer is gone is all it drew in the bitmap's memory
    // (a canvas backend reads it back then).
    return image;
}

// A bitmap of width x height, transparent, drawn by `draw` a band of rows
// at a time, each band handed to `take` (its first row's pixels, the
// stride, its top row and its rows) before the next is drawn: only one
// band's pages are ever in memory, where a whole bitmap would double a
// frame's for a moment. Each band is drawn under a clip reaching a few rows
// past it on either side, and those rows are left out: for paint of one
// colour, a band's own rows come out as the whole bitmap's would (not for a
// gradient, which a band starts elsewhere along its rows). False when it
// could not be drawn. Only for a backend whose renderers draw into memory.
template <class Draw, class Take>
bool drawnInBands(int width, int height, const Draw& draw, const Take& take) {
    constexpr std::size_t kBandBytes = std::size_t{1} << 20;
    constexpr int kMargin = 2;
    ImageBuffer scratch(width, height);
    if (!scratch.data())
        return false;
    const int rows = std::max(16, int(kBandBytes / std::size_t(scratch.stride())));
    for (int top = 0; top < height; top += rows) {
        const int bottom = std::min(height, top + rows);
        const int from = std::max(0, top - kMargin), to = std::min(height, bottom + kMargin);
        {
            const std::unique_ptr<Renderer> r = makeRenderer(ImageRows(scratch, from, to - from));
            draw(*r);
            if (!r->status())
                return false;
        }
        take(scratch.data() + std::ptrdiff_t(top) * scratch.stride(), scratch.stride(), top,
             bottom - top);
        // The next band starts from transparent rows, and these pages go.
        scratch.clearRows(from, to - from);
    }
    return true;
}

} // namespace

void StaticLayers::prepare(const Container& root, const Affine& toDevice, int width, int height,
                           const DeviceRect& stageArea, Color stageColor) {
    ++plan_;
    planned_ = false;
    overwroteFrame_ = false;
    unchangedPaths_ = {};
    standingUnits_.clear();
    built_ = {};
    rendered_.store(0, std::memory_order_relaxed);
    base_ = nullptr;
    root_ = &root;
    toDevice_ = toDevice;
    stageArea_ = stageArea;
    stageColor_ = stageColor;
    below_.clear();
    steps_.clear();
    cachedUnits_ = liveUnits_ = 0;
    if (width <= 0 || height <= 0)
        return;
    const std::size_t frameBytes = std::size_t(width) * std::size_t(height) * 4;
    budget_ = budgetFor(frameBytes);
    screenCap_ = std::size_t(double(frameBytes) * kScreenFrames);
    planned_ = true;

    Plan plan(root, toDevice, width, height, stageArea, stageColor, lastNodes_, coverageForms_);
    lastNodes_ = std::move(plan.nodes);
    // What the plan names and the cache holds is in use before anything is
    // built: making room for the rest drops other screens' bitmaps alone.
    find(plan.baseKey);
    for (const Plan::Above& a : plan.above)
        if (!a.kept.empty())
            find(a.key);
    buildBase(plan, width, height);
    for (std::size_t i = 0; i < plan.above.size(); ++i)
        buildStep(plan, i);
    for (std::size_t i = 0; i < steps_.size(); ++i)
        if (steps_[i].bitmap && steps_[i].bitmap->isCoverage())
            findOnTop(i);
    // What the screen stopped using goes once beyond the budget.
    makeRoom(0);
}

void StaticLayers::buildBase(const Plan& plan, int width, int height) {
    // Built only once the same set has been seen on two plans in a row.
    const bool seenBefore = plan.baseKey == lastBaseKey_;
    lastBaseKey_ = plan.baseKey;
    if (!plan.cached.empty()) {
        base_ = find(plan.baseKey);
        const std::size_t frameBytes = std::size_t(width) * std::size_t(height) * 4;
        if (!base_ && seenBefore && (coverageForms_ || makeRoom(frameBytes))) {
            // Drawn in the device's own coordinates: the paths drawn over
            // it and before it come out the same to the bit only so.
            const auto draw = [&](Renderer& r) {
                r.pushClip(stageArea_.toRect());
                r.clear(stageArea_.toRect(), stageColor_);
                for (const std::size_t i : plan.cached) {
                    const Planned& u = plan.units[i];
                    renderObject(*u.object, r, toDevice_ * u.parentToDevice, u.parentCt);
                }
                r.popClip();
            };
            if (coverageForms_) {
                // Kept as runs: mostly flat, it takes a small part of a
                // frame's bytes. Drawn whole first, into the frame when
                // one is lent: a band at a time, a shape's gradient would
                // start elsewhere along its rows and round otherwise.
                ImageBuffer own(0, 0);
                ImageBuffer* canvas = frame_;
                if (!canvas || canvas->width() != width || canvas->height() != height) {
                    own = ImageBuffer(width, height);
                    canvas = &own;
                } else {
                    overwroteFrame_ = true;
                }
                bool drawn = canvas->data() != nullptr;
                if (drawn) {
                    const std::unique_ptr<Renderer> r = makeRenderer(*canvas);
                    if (canvas == frame_)
                        r->clear(Rect{0, 0, double(width), double(height)}, Color{0, 0, 0, 0});
                    draw(*r);
                    drawn = bool(r->status());
                }
                RunImage runs(width);
                if (drawn)
                    runs.appendRows(canvas->data(), canvas->stride(), height);
                runs.shrink();
                if (drawn && makeRoom(runs.bytes())) {
                    Entry entry{.key = plan.baseKey,
                                .image = ImageBuffer(0, 0),
                                .x = 0,
                                .y = 0,
                                .plan = plan_};
                    entry.runs = std::move(runs);
                    base_ = add(std::move(entry));
                }
            } else if (std::optional<ImageBuffer> image =
                           drawnBitmap(ImageBuffer(width, height), draw)) {
                base_ = add(plan.baseKey, std::move(*image), 0, 0, false);
            }
        }
    }
    if (base_) {
        cachedUnits_ += plan.cached.size();
        return;
    }
    for (const std::size_t i : plan.cached) {
        const Planned& u = plan.units[i];
        below_.push_back(
            {u.object, toDevice_ * u.parentToDevice, u.parentCt, nullptr, false, false, {}, {}});
    }
}

void StaticLayers::buildStep(const Plan& plan, std::size_t index) {
    const Plan::Above& a = plan.above[index];
    const Planned& u = plan.units[a.unit];
    const Affine parentToDevice = toDevice_ * u.parentToDevice;
    Step step{u.object,
              parentToDevice,
              u.parentCt,
              nullptr,
              !u.state.custom && !u.stable,
              u.state.custom && u.state.clipExact,
              a.pixels,
              {}};
    // From a bitmap of its own pixels once it has shown the same on two
    // plans in a row; a flat unit from its coverage once it has shown the
    // same in any colour.
    if (!a.kept.empty() && a.coverage) {
        step.color = a.color;
        step.bitmap = find(a.key);
        if (!step.bitmap && u.formStable &&
            makeRoom(std::size_t((a.kept.w + 3) & ~3) * std::size_t(a.kept.h))) {
            if (std::optional<Entry> entry =
                    drawnCoverage(*u.object, parentToDevice, u.parentCt, a.kept)) {
                entry->key = a.key;
                step.bitmap = add(std::move(*entry));
            }
        }
    } else if (!a.kept.empty()) {
        step.bitmap = find(a.key);
        const std::size_t unitBytes = std::size_t(a.kept.w) * std::size_t(a.kept.h) * 4;
        std::optional<ImageBuffer> reused;
        if (!step.bitmap && u.stable)
            reused = takeUnused(a.kept);
        if (!step.bitmap && u.stable && makeRoom(unitBytes)) {
            ImageBuffer blank = reused ? std::move(*reused) : ImageBuffer(a.kept.w, a.kept.h);
            std::optional<ImageBuffer> image = drawnBitmap(std::move(blank), [&](Renderer& r) {
                renderObject(*u.object, r,
                             Affine::translation(-a.kept.x, -a.kept.y) * parentToDevice,
                             u.parentCt);
            });
            if (image)
                step.bitmap = add(a.key, std::move(*image), a.kept.x, a.kept.y, true);
        }
    }
    // Drawn from paths without having changed: the damage need not hold
    // it, so only a repaint that keeps clear of it keeps to the damage.
    if (!step.bitmap && !step.clipExact && (u.state.custom || u.stable)) {
        unchangedPaths_.add(a.pixels);
        standingUnits_.push_back(a.pixels);
    }
    ++(step.bitmap ? cachedUnits_ : liveUnits_);
    steps_.push_back(step);
}

std::optional<StaticLayers::Entry> StaticLayers::drawnCoverage(const DisplayObject& object,
                                                               const Affine& parentToDevice,
                                                               const ColorTransform& parentCt,
                                                               const DeviceRect& at) const {
    Entry entry{.key = 0, .image = ImageBuffer(0, 0), .x = at.x, .y = at.y, .plan = plan_};
    entry.maskWidth = at.w;
    entry.maskHeight = at.h;
    entry.maskStride = (at.w + 3) & ~3;
    entry.mask = ImageBuffer(entry.maskStride / 4, at.h);
    if (!entry.mask.data())
        return std::nullopt;
    // Drawn as a bitmap, whose alpha is the coverage in any colour.
    const bool drawn = drawnInBands(
        at.w, at.h,
        [&](Renderer& r) {
            renderObject(object, r, Affine::translation(-at.x, -at.y) * parentToDevice, parentCt);
        },
        [&](const std::uint8_t* pixels, std::ptrdiff_t stride, int top, int rows) {
            for (int row = 0; row < rows; ++row) {
                const auto* p =
                    reinterpret_cast<const std::uint32_t*>(pixels + std::ptrdiff_t(row) * stride);
                std::uint8_t* out =
                    entry.mask.data() + std::ptrdiff_t(top + row) * entry.maskStride;
                for (int col = 0; col < at.w; ++col)
                    out[col] = std::uint8_t(p[col] >> 24);
            }
        });
    if (!drawn)
        return std::nullopt;
    entry.findBlocks();
    return entry;
}

bool StaticLayers::drawKept(Renderer& renderer, const Step& s, const Region& region) const {
    const Entry& e = *s.bitmap;
    // A region of a few rectangles is cut to the blocks that show
    // something; of one of many (a fringe, mostly cells of the fine grid)
    // only the rectangles where something shows are kept, a cut costing
    // more than the pixels it saves.
    constexpr std::size_t kCutRects = 32;
    const Region inBox = region.intersected(e.box());
    if (inBox.empty())
        return true;
    const Region shown = inBox.size() <= kCutRects
                             ? e.shownWithin(inBox)
                             : inBox.kept([&](const DeviceRect& r) { return e.showsWithin(r); });
    countRendered(shown.area());
    if (e.isCoverage())
        return renderer.fillCoverageWithin(e.coverage(), e.x, e.y, s.color, shown);
    return e.runs.empty() ? renderer.drawImageWithin(e.image, e.x, e.y, shown, false)
                          : renderer.drawRunsWithin(e.runs, e.x, e.y, shown, false);
}

void StaticLayers::render(Renderer& renderer) const {
    if (!planned_)
        return;
    const Region stage(stageArea_);
    if (base_) {
        countRendered(stage.area());
        if (!(base_->runs.empty()
                  ? renderer.copyImage(base_->image, base_->x, base_->y)
                  : renderer.drawRunsWithin(base_->runs, base_->x, base_->y, stage, true))) {
            // A backend without bitmaps draws everything, as without a cache.
            renderObject(*root_, renderer, toDevice_);
            return;
        }
    } else {
        renderer.clear(stageArea_.toRect(), stageColor_);
        for (const Step& s : below_)
            renderObject(*s.object, renderer, s.parentToDevice, s.parentCt);
    }
    // Each bitmap is composited only where it shows something: the units'
    // boxes overlap, their pixels far less. A renderer without coverage
    // fills (a canvas, whose every draw call costs) takes each image whole.
    for (const Step& s : steps_) {
        if (s.bitmap && coverageForms_ && drawKept(renderer, s, stage))
            continue;
        if (s.bitmap && !coverageForms_ && !s.bitmap->isCoverage() && s.bitmap->runs.empty()) {
            countRendered(std::int64_t(s.bitmap->image.width()) * s.bitmap->image.height());
            if (renderer.drawImage(s.bitmap->image, s.bitmap->x, s.bitmap->y))
                continue;
        }
        countRendered(std::int64_t(s.pixels.intersected(stageArea_).w) *
                      s.pixels.intersected(stageArea_).h);
        renderObject(*s.object, renderer, s.parentToDevice, s.parentCt);
    }
}

void StaticLayers::findOnTop(std::size_t index) {
    const Step& s = steps_[index];
    Entry& e = *index_.at(s.bitmap->key);
    const DeviceRect box = e.box();
    // Named by the bitmaps drawn after it that reach it: a screen that
    // stands, or whose units only change colour, finds it as it was.
    std::vector<const Entry*> later;
    Hasher name;
    for (std::size_t j = index + 1; j < steps_.size(); ++j)
        if (steps_[j].bitmap && !steps_[j].pixels.intersected(box).empty()) {
            later.push_back(steps_[j].bitmap);
            name.add(steps_[j].bitmap->key);
        }
    if (e.onTopKey == name.value())
        return;
    std::vector<DeviceRect> runs;
    for (int row = 0; row < e.fineRows; ++row) {
        const std::size_t first = std::size_t(row * e.fineCols);
        int start = -1;
        for (int col = 0; col <= e.fineCols; ++col) {
            bool whole = col < e.fineCols && e.fineSolid[first + std::size_t(col)];
            whole = whole && std::none_of(later.begin(), later.end(), [&](const Entry* l) {
                        return l->showsFine(e.fx + col, e.fy + row);
                    });
            if (whole && start < 0)
                start = col;
            if (!whole && start >= 0) {
                runs.push_back(DeviceRect::fromEdges((e.fx + start) * kFine, (e.fy + row) * kFine,
                                                     (e.fx + col) * kFine,
                                                     (e.fy + row + 1) * kFine));
                start = -1;
            }
        }
    }
    e.onTop = Region::of(runs);
    e.onTopKey = name.value();
}

std::vector<StaticLayers::SolidPart> StaticLayers::solidOnTop(const Region& region) const {
    std::vector<SolidPart> out;
    const DeviceRect bounds = region.bounds();
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        const Step& s = steps_[i];
        if (!s.bitmap || !s.bitmap->isCoverage() || s.bitmap->onTop.empty() ||
            s.bitmap->box().intersected(bounds).empty())
            continue;
        Region solid = s.bitmap->onTop.intersected(region);
        // What is drawn after it from paths is drawn whole over it, but for
        // what draws in its own way, drawn within the rest alone.
        for (std::size_t j = i + 1; j < steps_.size() && !solid.empty(); ++j)
            if (!steps_[j].bitmap && steps_[j].clipExact && solid.intersects(steps_[j].pixels))
                solid = solid.subtracted(Region(steps_[j].pixels));
        if (!solid.empty())
            out.push_back({i, std::move(solid)});
    }
    return out;
}

bool StaticLayers::exactWithin(const Region& region, StandingPaths standing) const {
    if (!ready() || !base_)
        return false;
    if (standing == StandingPaths::WholeInside)
        return standingPathsTouching(region).empty();
    return !unchangedPaths_.intersects(region);
}

Region StaticLayers::standingPathsTouching(const Region& region) const {
    Region out;
    for (const DeviceRect& px : standingUnits_) {
        const DeviceRect shown = px.intersected(stageArea_);
        const Region within = region.intersected(shown);
        if (!within.empty() && within.area() != std::int64_t(shown.w) * shown.h)
            out.add(shown);
    }
    return out;
}

void StaticLayers::renderWithin(Renderer& renderer, const Region& region,
                                const Rect& extent) const {
    assert(exactWithin(region, StandingPaths::WholeInside));
    // Bitmaps come out exact however they are cut, so each is composited
    // only where it shows something within the region. Paths come out
    // exact only within one rectangle (cairo cuts a path that crosses from
    // one rectangle of a clip into another), and what is drawn from paths
    // changed, so paints nowhere outside the region: it is drawn under the
    // extent alone.
    //
    // Where a flat unit covers a pixel whole and no bitmap drawn after it
    // shows anything there, the pixel is that unit's colour with only paths
    // drawn over it: those parts are filled with it in its turn, and only
    // the rest is composited.
    const std::vector<SolidPart> solid = solidOnTop(region);
    Region rest = region;
    if (!solid.empty()) {
        std::vector<DeviceRect> all;
        for (const SolidPart& part : solid)
            all.insert(all.end(), part.pixels.begin(), part.pixels.end());
        rest = region.subtracted(Region::of(all));
    }
    renderer.pushClip(extent);
    countRendered(rest.area());
    if (!(base_->runs.empty()
              ? renderer.drawImageWithin(base_->image, base_->x, base_->y, rest, true)
              : renderer.drawRunsWithin(base_->runs, base_->x, base_->y, rest, true))) {
        // A backend without bitmaps draws everything, as without a cache.
        renderer.popClip();
        renderer.pushClipRects(region, extent);
        renderObject(*root_, renderer, toDevice_);
        renderer.popClip();
        return;
    }
    auto part = solid.begin();
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        const Step& s = steps_[i];
        if (part != solid.end() && part->step == i) {
            // Its own colour, replacing whatever was drawn there before.
            countRendered(part->pixels.area());
            renderer.clearWithin(part->pixels, s.color);
            ++part;
        }
        if (s.bitmap) {
            if (drawKept(renderer, s, rest))
                continue;
        } else if (s.clipExact) {
            // Drawn the same however cut: within the region's own pixels.
            for (const DeviceRect& band : rest) {
                if (band.intersected(s.pixels).empty())
                    continue;
                renderer.pushClip(band.toRect());
                renderObject(*s.object, renderer, s.parentToDevice, s.parentCt);
                renderer.popClip();
            }
            continue;
        } else if (!s.changed && !region.intersects(s.pixels)) {
            continue; // outside the region, or whole inside it (exactWithin)
        }
        countRendered(std::int64_t(s.pixels.intersected(stageArea_).w) *
                      s.pixels.intersected(stageArea_).h);
        renderObject(*s.object, renderer, s.parentToDevice, s.parentCt);
    }
    renderer.popClip();
}

std::size_t StaticLayers::bytes() const {
    return bytes_;
}

std::size_t StaticLayers::bytesInUse() const {
    std::size_t n = 0;
    for (const Entry& e : entries_)
        if (e.plan == plan_)
            n += e.bytes();
    return n;
}

} // namespace engine
