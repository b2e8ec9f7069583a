#include "engine/artwork/ArtworkCodec.h"

#include "engine/base/BitCast.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Layout: the magic "ART1", then the stage, the table of item lists (each
// written once however many shape nodes share it), the documents and the
// clips. Integers are LEB128 varints (zigzag for signed values), reals are
// little-endian f32, strings are a length and their bytes.
namespace {

constexpr std::uint8_t kMagic[4] = {'A', 'R', 'T', '2'};
// Deep enough for any artwork an editor writes, shallow enough that a damaged
// blob cannot exhaust the stack.
constexpr int kMaxDepth = 200;

class Writer {
  public:
    void byte(std::uint8_t b) { out_.push_back(b); }
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            byte(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        byte(static_cast<std::uint8_t>(v));
    }
    void sint(std::int64_t v) {
        varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    void real(double v) {
        const auto bits = bitCast<std::uint32_t>(static_cast<float>(v));
        for (int i = 0; i < 4; ++i)
            byte(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    void string(const std::string& s) {
        varint(s.size());
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void point(Point p) {
        real(p.x);
        real(p.y);
    }
    void affine(const Affine& a) {
        // Most transforms are the identity or a translation: a flag byte says
        // which parts follow.
        const bool linear = a.a != 1 || a.b != 0 || a.c != 0 || a.d != 1;
        const bool moved = a.tx != 0 || a.ty != 0;
        byte(static_cast<std::uint8_t>((linear ? 1 : 0) | (moved ? 2 : 0)));
        if (linear) {
            real(a.a);
            real(a.b);
            real(a.c);
            real(a.d);
        }
        if (moved) {
            real(a.tx);
            real(a.ty);
        }
    }
    std::vector<std::uint8_t> take() { return std::move(out_); }

  private:
    std::vector<std::uint8_t> out_;
};

enum class PaintTag : std::uint8_t { None, Solid, Linear, Radial };

void writeColor(Writer& w, Color c) {
    w.byte(c.r);
    w.byte(c.g);
    w.byte(c.b);
    w.byte(c.a);
}

void writeStops(Writer& w, const std::vector<GradientStop>& stops) {
    w.varint(stops.size());
    for (const GradientStop& s : stops) {
        w.real(s.offset);
        writeColor(w, s.color);
    }
}

void writePaint(Writer& w, const Paint& p) {
    if (const auto* c = std::get_if<Color>(&p)) {
        w.byte(static_cast<std::uint8_t>(PaintTag::Solid));
        writeColor(w, *c);
    } else if (const auto* lg = std::get_if<LinearGradient>(&p)) {
        w.byte(static_cast<std::uint8_t>(PaintTag::Linear));
        w.point(lg->start);
        w.point(lg->end);
        w.affine(lg->transform);
        w.byte(static_cast<std::uint8_t>(lg->spread));
        writeStops(w, lg->stops);
    } else if (const auto* rg = std::get_if<RadialGradient>(&p)) {
        w.byte(static_cast<std::uint8_t>(PaintTag::Radial));
        w.point(rg->center);
        w.point(rg->focal);
        w.real(rg->radius);
        w.affine(rg->transform);
        w.byte(static_cast<std::uint8_t>(rg->spread));
        writeStops(w, rg->stops);
    } else {
        w.byte(static_cast<std::uint8_t>(PaintTag::None));
    }
}

void writeItem(Writer& w, const ShapeItem& item) {
    const auto& verbs = item.path.verbs();
    w.varint(verbs.size());
    for (PathVerb v : verbs)
        w.byte(static_cast<std::uint8_t>(v));
    for (Point p : item.path.points())
        w.point(p);
    writePaint(w, item.fill);
    w.byte(static_cast<std::uint8_t>(item.fillRule));
    writePaint(w, item.stroke);
    if (!isNone(item.stroke)) {
        w.real(item.strokeStyle.width);
        w.byte(static_cast<std::uint8_t>(item.strokeStyle.cap));
        w.byte(static_cast<std::uint8_t>(item.strokeStyle.join));
        w.real(item.strokeStyle.miterLimit);
    }
}

using ItemTable = std::map<const std::vector<ShapeItem>*, std::size_t>;

void collectItems(const ArtNode& node, ItemTable& table,
                  std::vector<const std::vector<ShapeItem>*>& order) {
    if (node.kind == ArtNode::Kind::Shape && node.items &&
        table.emplace(node.items.get(), order.size()).second)
        order.push_back(node.items.get());
    for (const ArtNode& c : node.children)
        collectItems(c, table, order);
}

void writeNode(Writer& w, const ArtNode& node, const ItemTable& table) {
    w.byte(static_cast<std::uint8_t>(node.kind));
    w.string(node.name);
    w.affine(node.transform);
    w.real(node.opacity);
    if (node.kind == ArtNode::Kind::Shape)
        w.varint(node.items ? table.at(node.items.get()) : 0);
    w.varint(node.children.size());
    for (const ArtNode& c : node.children)
        writeNode(w, c, table);
}

void writeKey(Writer& w, const Keyframe& k) {
    w.sint(k.frame);
    w.real(k.x);
    w.real(k.y);
    w.real(k.scaleX);
    w.real(k.scaleY);
    w.real(k.rotation);
    w.real(k.opacity);
    w.byte(static_cast<std::uint8_t>(k.ease));
}

void writeClip(Writer& w, const ClipDef& clip) {
    w.string(clip.name);
    w.sint(clip.frameCount);
    w.varint(clip.layers.size());
    for (const Layer& l : clip.layers) {
        w.string(l.name);
        w.string(l.clip);
        w.sint(l.firstFrame);
        w.sint(l.lastFrame);
        w.varint(l.items.size());
        for (const LayerItem& it : l.items) {
            w.string(it.document);
            w.real(it.x);
            w.real(it.y);
            w.real(it.scale);
        }
        w.varint(l.keys.size());
        for (const Keyframe& k : l.keys)
            writeKey(w, k);
    }
    w.varint(clip.labels.size());
    for (const FrameLabel& fl : clip.labels) {
        w.sint(fl.frame);
        w.string(fl.label);
    }
    w.varint(clip.sequences.size());
    for (const SequenceDef& s : clip.sequences) {
        w.string(s.name);
        w.sint(s.firstFrame);
        w.sint(s.length);
    }
}

// Reads with every access checked against the end of the input. The first
// failure records a message; later reads return zeros so the decoder can run
// to a natural stop without checking after every call.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool failed() const { return error_.has_value(); }
    const std::string& error() const { return *error_; }
    void fail(std::string message) {
        if (!error_)
            error_ = std::move(message) + " at byte " + std::to_string(pos_);
    }
    std::size_t remaining() const { return bytes_.size() - pos_; }

    std::uint8_t byte() {
        if (failed() || pos_ >= bytes_.size()) {
            fail("unexpected end of data");
            return 0;
        }
        return bytes_[pos_++];
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            v |= std::uint64_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0)
                return v;
        }
        fail("overlong varint");
        return 0;
    }
    std::int64_t sint() {
        const std::uint64_t u = varint();
        return static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
    }
    int frameNumber() {
        const std::int64_t v = sint();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            fail("frame number out of range");
            return 0;
        }
        return static_cast<int>(v);
    }
    double real() {
        std::uint32_t bits = 0;
        if (!failed() && remaining() >= 4) {
            const std::uint8_t* b = bytes_.data() + pos_;
            bits = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                   std::uint32_t{b[3]} << 24;
            pos_ += 4;
        } else {
            for (int i = 0; i < 4; ++i)
                bits |= std::uint32_t{byte()} << (8 * i);
        }
        const float f = bitCast<float>(bits);
        if (!std::isfinite(f)) {
            fail("non-finite number");
            return 0;
        }
        return f;
    }
    // A count of elements each at least `minBytes` long: larger counts than
    // the data left can hold are damage, caught before anything is allocated.
    std::size_t count(std::size_t minBytes) {
        const std::uint64_t n = varint();
        if (n > remaining() / std::max<std::size_t>(minBytes, 1)) {
            fail("count too large");
            return 0;
        }
        return static_cast<std::size_t>(n);
    }
    std::string string() {
        const std::size_t n = count(1);
        if (failed())
            return {};
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    Point point() {
        const double x = real();
        return {x, real()};
    }
    Affine affine() {
        const std::uint8_t flags = byte();
        if (flags > 3)
            fail("bad transform flags");
        Affine a;
        if (flags & 1) {
            a.a = real();
            a.b = real();
            a.c = real();
            a.d = real();
        }
        if (flags & 2) {
            a.tx = real();
            a.ty = real();
        }
        return a;
    }
    template <typename E> E enumValue(E last, const char* what) {
        const std::uint8_t v = byte();
        if (v > static_cast<std::uint8_t>(last)) {
            fail(std::string("bad ") + what);
            return E{};
        }
        return static_cast<E>(v);
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::optional<std::string> error_;
};

Color readColor(Reader& r) {
    Color c;
    c.r = r.byte();
    c.g = r.byte();
    c.b = r.byte();
    c.a = r.byte();
    return c;
}

std::vector<GradientStop> readStops(Reader& r) {
    std::vector<GradientStop> stops(r.count(8));
    for (GradientStop& s : stops) {
        s.offset = r.real();
        s.color = readColor(r);
    }
    return stops;
}

Paint readPaint(Reader& r) {
    switch (r.enumValue(PaintTag::Radial, "paint")) {
    case PaintTag::None:
        return {};
    case PaintTag::Solid:
        return readColor(r);
    case PaintTag::Linear: {
        LinearGradient g;
        g.start = r.point();
        g.end = r.point();
        g.transform = r.affine();
        g.spread = r.enumValue(GradientSpread::Repeat, "gradient spread");
        g.stops = readStops(r);
        return g;
    }
    case PaintTag::Radial: {
        RadialGradient g;
        g.center = r.point();
        g.focal = r.point();
        g.radius = r.real();
        g.transform = r.affine();
        g.spread = r.enumValue(GradientSpread::Repeat, "gradient spread");
        g.stops = readStops(r);
        return g;
    }
    }
    return {};
}

ShapeItem readItem(Reader& r) {
    ShapeItem item;
    const std::size_t verbCount = r.count(1);
    std::vector<PathVerb> verbs;
    verbs.reserve(verbCount);
    std::size_t pointTotal = 0;
    for (std::size_t i = 0; i < verbCount && !r.failed(); ++i) {
        verbs.push_back(r.enumValue(PathVerb::Close, "path verb"));
        pointTotal += pointCount(verbs.back());
    }
    // Each point takes 8 bytes: more than the data left is damage, which
    // the reads below report; the room is only what the data can hold.
    item.path.reserve(verbs.size(), std::min(pointTotal, r.remaining() / 8));
    for (PathVerb v : verbs) {
        if (r.failed())
            break;
        switch (v) {
        case PathVerb::MoveTo:
            item.path.moveTo(r.point());
            break;
        case PathVerb::LineTo:
            item.path.lineTo(r.point());
            break;
        case PathVerb::CubicTo: {
            const Point c1 = r.point();
            const Point c2 = r.point();
            item.path.cubicTo(c1, c2, r.point());
            break;
        }
        case PathVerb::Close:
            item.path.close();
            break;
        }
    }
    item.fill = readPaint(r);
    item.fillRule = r.enumValue(FillRule::EvenOdd, "fill rule");
    item.stroke = readPaint(r);
    if (!isNone(item.stroke)) {
        item.strokeStyle.width = r.real();
        item.strokeStyle.cap = r.enumValue(LineCap::Square, "line cap");
        item.strokeStyle.join = r.enumValue(LineJoin::Bevel, "line join");
        item.strokeStyle.miterLimit = r.real();
    }
    return item;
}

using SharedItems = std::vector<std::shared_ptr<const std::vector<ShapeItem>>>;

ArtNode readNode(Reader& r, const SharedItems& items, int depth) {
    ArtNode node;
    if (depth > kMaxDepth) {
        r.fail("nodes nested too deeply");
        return node;
    }
    node.kind = r.enumValue(ArtNode::Kind::Shape, "node kind");
    node.name = r.string();
    node.transform = r.affine();
    node.opacity = r.real();
    if (node.kind == ArtNode::Kind::Shape) {
        const std::uint64_t index = r.varint();
        if (index >= items.size())
            r.fail("item list index out of range");
        else
            node.items = items[static_cast<std::size_t>(index)];
    }
    // A node takes at least 8 bytes (kind, name, transform, opacity).
    const std::size_t n = r.count(8);
    node.children.reserve(n);
    for (std::size_t i = 0; i < n && !r.failed(); ++i)
        node.children.push_back(readNode(r, items, depth + 1));
    return node;
}

Keyframe readKey(Reader& r) {
    Keyframe k;
    k.frame = r.frameNumber();
    k.x = r.real();
    k.y = r.real();
    k.scaleX = r.real();
    k.scaleY = r.real();
    k.rotation = r.real();
    k.opacity = r.real();
    k.ease = r.enumValue(Ease::InOut, "easing");
    return k;
}

ClipDef readClip(Reader& r) {
    ClipDef clip;
    clip.name = r.string();
    clip.frameCount = r.frameNumber();
    clip.layers.resize(r.count(6));
    for (Layer& l : clip.layers) {
        l.name = r.string();
        l.clip = r.string();
        l.firstFrame = r.frameNumber();
        l.lastFrame = r.frameNumber();
        l.items.resize(r.count(13));
        for (LayerItem& it : l.items) {
            it.document = r.string();
            it.x = r.real();
            it.y = r.real();
            it.scale = r.real();
        }
        l.keys.resize(r.count(26));
        for (Keyframe& k : l.keys)
            k = readKey(r);
        if (r.failed())
            return clip;
    }
    clip.labels.resize(r.count(2));
    for (FrameLabel& fl : clip.labels) {
        fl.frame = r.frameNumber();
        fl.label = r.string();
    }
    clip.sequences.resize(r.count(3));
    for (SequenceDef& s : clip.sequences) {
        s.name = r.string();
        s.firstFrame = r.frameNumber();
        s.length = r.frameNumber();
    }
    return clip;
}

// Clip layers are built by instancing their clip, so each must name a clip of
// the artwork, hold no items, and no clip may come to hold itself.
std::optional<std::string> checkClipLayers(const Artwork& art) {
    const std::size_t n = art.clips.size();
    std::vector<std::vector<std::size_t>> placed(n);
    for (std::size_t i = 0; i < n; ++i) {
        for (const Layer& l : art.clips[i].layers) {
            if (l.clip.empty())
                continue;
            if (!l.items.empty())
                return "clip '" + art.clips[i].name + "' has a layer with both items and a clip";
            const ClipDef* target = art.findClip(l.clip);
            if (!target)
                return "clip '" + art.clips[i].name + "' places unknown clip '" + l.clip + "'";
            placed[i].push_back(static_cast<std::size_t>(target - art.clips.data()));
        }
    }
    // Depth first, with the clips on the current path marked; an iterative
    // walk, so a long chain in damaged data cannot exhaust the stack.
    enum class Mark : std::uint8_t { New, OnPath, Done };
    std::vector<Mark> mark(n, Mark::New);
    for (std::size_t start = 0; start < n; ++start) {
        if (mark[start] != Mark::New)
            continue;
        std::vector<std::pair<std::size_t, std::size_t>> path{{start, 0}};
        mark[start] = Mark::OnPath;
        while (!path.empty()) {
            auto& [clip, next] = path.back();
            if (next == placed[clip].size()) {
                mark[clip] = Mark::Done;
                path.pop_back();
                continue;
            }
            const std::size_t child = placed[clip][next++];
            if (mark[child] == Mark::OnPath)
                return "clip '" + art.clips[child].name + "' places itself";
            if (mark[child] == Mark::New) {
                mark[child] = Mark::OnPath;
                path.emplace_back(child, 0);
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<std::uint8_t> encodeArtwork(const Artwork& art) {
    Writer w;
    for (std::uint8_t b : kMagic)
        w.byte(b);
    w.real(art.stageWidth);
    w.real(art.stageHeight);
    w.real(art.frameRate);
    w.real(art.bleedX);
    w.real(art.bleedY);

    ItemTable table;
    std::vector<const std::vector<ShapeItem>*> order;
    for (const ArtDocument& doc : art.documents)
        collectItems(doc.root, table, order);
    w.varint(order.size());
    for (const auto* list : order) {
        w.varint(list->size());
        for (const ShapeItem& item : *list)
            writeItem(w, item);
    }

    w.varint(art.documents.size());
    for (const ArtDocument& doc : art.documents) {
        w.string(doc.id);
        w.real(doc.viewBox.x);
        w.real(doc.viewBox.y);
        w.real(doc.viewBox.w);
        w.real(doc.viewBox.h);
        writeNode(w, doc.root, table);
    }
    w.varint(art.clips.size());
    for (const ClipDef& clip : art.clips)
        writeClip(w, clip);
    return w.take();
}

Result<Artwork> decodeArtwork(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return Error{"artwork data: not compiled artwork (bad magic)"};
    Reader r(bytes.subspan(sizeof kMagic));
    Artwork art;
    art.stageWidth = r.real();
    art.stageHeight = r.real();
    art.frameRate = r.real();
    art.bleedX = r.real();
    art.bleedY = r.real();
    if (!(art.bleedX >= 0 && art.bleedY >= 0))
        r.fail("negative bleed");

    SharedItems items(r.count(1));
    for (auto& list : items) {
        // An item takes at least 3 bytes (no verbs, no fill, rule, no stroke).
        std::vector<ShapeItem> v(r.count(3));
        for (ShapeItem& item : v) {
            item = readItem(r);
            if (r.failed())
                break;
        }
        list = std::make_shared<const std::vector<ShapeItem>>(std::move(v));
        if (r.failed())
            break;
    }

    art.documents.resize(r.count(25));
    for (ArtDocument& doc : art.documents) {
        doc.id = r.string();
        doc.viewBox.x = r.real();
        doc.viewBox.y = r.real();
        doc.viewBox.w = r.real();
        doc.viewBox.h = r.real();
        doc.root = readNode(r, items, 0);
        if (r.failed())
            break;
    }
    art.clips.resize(r.count(4));
    for (ClipDef& clip : art.clips) {
        clip = readClip(r);
        if (r.failed())
            break;
    }
    if (!r.failed() && r.remaining() != 0)
        r.fail("trailing data");
    if (r.failed())
        return Error{"artwork data: " + r.error()};
    if (auto problem = checkClipLayers(art))
        return Error{"artwork data: " + *problem};
    return art;
}

} // namespace engine
