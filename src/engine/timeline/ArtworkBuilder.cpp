#include "engine/timeline/ArtworkBuilder.h"

#include "engine/display/Shape.h"
#include "engine/timeline/TimelineClip.h"

#include <algorithm>

namespace engine {

namespace {

bool isButtonName(const std::string& name) {
    return name.size() > 4 && name.ends_with("_btn");
}

// A container for a named object: a clip that receives the pointer, or a
// button that takes the hits of all its artwork.
std::unique_ptr<Container> namedContainer(const std::string& name) {
    const bool button = isButtonName(name);
    auto c = std::make_unique<Container>(button ? ObjectKind::Button : ObjectKind::Clip);
    c->setName(name);
    if (button)
        c->setPointerChildren(false);
    return c;
}

// A layer naming a clip: an instance of that clip, entered on its frame 1
// and playing. An unknown clip (only a hand-made Artwork has one) leaves the
// layer empty.
std::unique_ptr<Container> clipInstance(const Artwork& art, const Layer& layer) {
    const ClipDef* def = art.findClip(layer.clip);
    if (!def) {
        auto empty = std::make_unique<Container>();
        empty->setName(layer.name);
        empty->setReceivesPointer(!layer.name.empty());
        return empty;
    }
    auto c = std::make_unique<TimelineClip>(art, *def);
    c->setName(layer.name);
    c->setReceivesPointer(!layer.name.empty());
    if (isButtonName(layer.name))
        c->setPointerChildren(false);
    c->timeline().start();
    return c;
}

double eased(Ease ease, double t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::In:
        return t * t;
    case Ease::Out:
        return t * (2 - t);
    case Ease::InOut:
        return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

} // namespace

std::unique_ptr<DisplayObject> buildNode(const ArtNode& node) {
    std::unique_ptr<DisplayObject> obj;
    if (node.kind == ArtNode::Kind::Shape) {
        obj = node.items ? std::make_unique<Shape>(node.items) : std::make_unique<Shape>();
        obj->setName(node.name);
    } else {
        std::unique_ptr<Container> c;
        if (node.name.empty()) {
            c = std::make_unique<Container>();
            c->setReceivesPointer(false);
        } else {
            c = namedContainer(node.name);
        }
        for (const ArtNode& child : node.children)
            c->addChild(buildNode(child));
        obj = std::move(c);
    }
    obj->setTransform(node.transform);
    obj->setOpacity(node.opacity);
    return obj;
}

Keyframe placementAt(const Layer& layer, int frame) {
    if (layer.keys.empty())
        return Keyframe{.frame = frame};
    const auto next = std::upper_bound(layer.keys.begin(), layer.keys.end(), frame,
                                       [](int f, const Keyframe& k) { return f < k.frame; });
    if (next == layer.keys.begin())
        return layer.keys.front();
    const Keyframe& a = *(next - 1);
    if (next == layer.keys.end() || a.frame == frame)
        return a;
    const Keyframe& b = *next;
    const double t = eased(a.ease, double(frame - a.frame) / double(b.frame - a.frame));
    Keyframe k = a;
    k.frame = frame;
    k.x = lerp(a.x, b.x, t);
    k.y = lerp(a.y, b.y, t);
    k.scaleX = lerp(a.scaleX, b.scaleX, t);
    k.scaleY = lerp(a.scaleY, b.scaleY, t);
    k.rotation = lerp(a.rotation, b.rotation, t);
    k.opacity = lerp(a.opacity, b.opacity, t);
    return k;
}

Affine placementTransform(const Keyframe& k) {
    return Affine::translation(k.x, k.y) * Affine::rotationDegrees(k.rotation) *
           Affine::scaling(k.scaleX, k.scaleY);
}

std::vector<std::unique_ptr<DisplayObject>> buildFrame(const Artwork& art, const ClipDef& clip,
                                                       int frame) {
    std::vector<std::unique_ptr<DisplayObject>> out;
    for (const Layer& layer : clip.layers) {
        if (frame < layer.firstFrame || frame > layer.lastFrame)
            continue;
        std::unique_ptr<Container> c;
        if (!layer.clip.empty()) {
            c = clipInstance(art, layer);
        } else if (layer.name.empty()) {
            c = std::make_unique<Container>();
            c->setReceivesPointer(false);
        } else {
            c = namedContainer(layer.name);
        }
        // The layer's container sits where its keyframes put it; its origin
        // is its documents' origin, not its artwork's top left.
        const Keyframe k = placementAt(layer, frame);
        c->setTransform(placementTransform(k));
        c->setOpacity(k.opacity);
        for (const LayerItem& item : layer.items) {
            const ArtDocument* doc = art.findDocument(item.document);
            if (!doc)
                continue; // the compiler rejects such layers; a hand-made Artwork may not
            auto holder = std::make_unique<Container>();
            holder->setReceivesPointer(false);
            holder->setTransform(Affine::translation(item.x, item.y) *
                                 Affine::scaling(item.scale, item.scale));
            holder->addChild(buildNode(doc->root));
            c->addChild(std::move(holder));
        }
        out.push_back(std::move(c));
    }
    return out;
}

} // namespace engine
