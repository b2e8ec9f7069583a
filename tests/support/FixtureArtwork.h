#pragma once
// A small artwork built in code that carries every frame, sequence, label and
// instance name the app needs, each named object a box of its own. Tests run
// the app on it to check the app's logic apart from the real artwork, and
// mutate it to check what the artwork check reports.

#include "engine/artwork/ArtworkData.h"

#include <string_view>

namespace fixture {

inline constexpr engine::Rgb24 kBackground = 0x88CCFF;
inline constexpr engine::Rgb24 kBox = 0xC87828;
inline constexpr double kBoxSize = 30;
// The clip the drawing boards' clear and home controls are instances of.
inline constexpr const char* kBounceClip = "bounce";
inline constexpr int kBounceFrames = 4;

engine::Artwork appArtwork();

// Removes the layer named `name` that shows on `frame`; false when none does.
bool removeNamedLayer(engine::Artwork& art, std::string_view name, int frame);
// Removes the label `label`; false when absent.
bool removeLabel(engine::Artwork& art, std::string_view label);
engine::SequenceDef* findSequence(engine::Artwork& art, std::string_view name);

} // namespace fixture
