// SurfaceImage: the procedural textures of the surfaces (engine/Environment.h), the same on
// every run; surfacegen writes them to assets/textures/<surface>.png, where the renderer loads
// them. Each is square and tiles; its channels are not colours but what the world shader
// mixes into the material's colour:
//
//   r  brightness grain: the colour is scaled by 0.6 + 0.8 r (0.5 keeps it)
//   g  paint: how much of the paint colour covers the surface (0 none, 1 all)
//   b  the paint's tone: 1 white, 0 yellow
//
// So the coloured feedback of a material (a bay's border turning green) still shows through
// its surface.
#pragma once

#include <vector>

#include "engine/Environment.h"

namespace surfaces {

struct SurfaceImage {
    int side = 0;                       // pixels a side
    std::vector<unsigned char> pixels;  // RGBA rows
};

/// The texture of a surface (empty for Surface::Flat).
[[nodiscard]] SurfaceImage MakeSurfaceImage(engine::Surface surface);

}  // namespace surfaces
