// Material: how a surface looks: a colour lit by the scene's light, and an emission that shows
// whatever the light. Materials are shared by pointer: a renderer draws whatever its material
// holds at the moment it draws, so changing `color` shows in the very next frame, and handing
// one material to several renderers recolours them together. Each object built from a
// template gets materials of its own.
#pragma once

#include <memory>
#include <string>

#include "engine/Color.h"

namespace engine {

struct Material {
    /// For messages and tests ("Body", "Warning"...).
    std::string name;
    /// The surface colour (alpha below 1 draws it see-through).
    Color color = Color::white();
    /// Light the surface gives off itself, added after lighting (black: none).
    Color emission = Color(0, 0, 0, 0);
    /// Drawn after everything else and over whatever stands in front of it, blended by the
    /// colour's alpha: a guide on the ground that obstacles do not hide.
    bool overlay = false;

    /// A new material of that colour.
    [[nodiscard]] static std::shared_ptr<Material> Create(Color color, std::string name = {}) {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        m->color = color;
        return m;
    }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
