#pragma once
// The browser platform's way to the canvas backend's visible canvas: the
// page's canvas is the frame buffer, drawn into directly, with no bitmap in
// between.

#include "engine/gfx/Renderer.h"

#include <memory>

namespace engine::canvas {

// Draws into the page's visible canvas (Module.canvas), width x height
// device pixels.
std::unique_ptr<Renderer> makeScreenRenderer(int width, int height);

} // namespace engine::canvas
