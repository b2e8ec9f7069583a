#pragma once
// Finding the target of a pointer event: the innermost pointer receiver whose
// geometry lies under a stage point.

#include "engine/display/Container.h"

namespace engine {

// Rules:
// - The top-most visible shape whose own geometry contains the point, among
//   shapes that receive the pointer, is hit. Shapes that do not receive (a
//   drawing board's stroke layer) are transparent; so are invisible objects.
//   Opacity does not matter: a shape of opacity 0 still receives.
// - A shape is never the target itself: the target is its innermost ancestor
//   container that receives the pointer (root included), except that a
//   container with pointerChildren() false takes the hit of everything inside
//   it (the outermost such container wins).
// - Returns null when no shape is hit, or the hit shape has no receiving
//   ancestor.
DisplayObject* hitTest(const Container& root, Point stagePoint);

} // namespace engine
