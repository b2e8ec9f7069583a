#pragma once
// Turns compiled artwork into display objects: a document's tree, and the
// content of one frame of a clip (its layers, placed by their keyframes).

#include "engine/artwork/ArtworkData.h"
#include "engine/display/Container.h"

#include <memory>
#include <vector>

namespace engine {

// Builds the display tree of one node. Named groups become receiving clips
// (buttons when the name ends in "_btn": pointerChildren off); unnamed groups
// are containers that do not receive; shapes share the node's items.
std::unique_ptr<DisplayObject> buildNode(const ArtNode& node);

// The placement of a layer on a frame, interpolated between its keyframes.
Keyframe placementAt(const Layer& layer, int frame);
Affine placementTransform(const Keyframe& k);

// The objects of frame `frame` of `clip`, bottom to top, one container per
// layer that shows on that frame. A layer naming a clip gives a TimelineClip
// of that clip, already on its frame 1 and playing; clips must not place
// themselves (the compiler and the decoder refuse such artwork).
std::vector<std::unique_ptr<DisplayObject>> buildFrame(const Artwork& art, const ClipDef& clip,
                                                       int frame);

} // namespace engine
