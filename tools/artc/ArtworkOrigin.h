#pragma once
// Where a named node's local origin lies: at the top left of its artwork, so
// that placing an instance by its position puts its artwork there.

#include "engine/artwork/ArtworkData.h"

namespace artc {

// Moves a named node's origin to the top left of its artwork: its transform
// gains translate(minx, miny) and its content moves by (-minx, -miny), so it
// draws where it did. Nodes without artwork are left alone.
void placeOriginAtArtwork(engine::ArtNode& node);

// Bounds of everything the node paints, in its own coordinates.
engine::Rect artworkBounds(const engine::ArtNode& node);

} // namespace artc
