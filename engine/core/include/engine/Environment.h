// Environment: the look of a scene beyond its shapes, as data the renderer reads: a sun shadow,
// a sky, distance fog and the surfaces (procedural textures) that materials are drawn with. A
// scene without one, or with one whose fields are left out, is drawn as before: no shadow,
// no fog, the camera's plain background and flat colours.
//
// Surfaces are named by material: {"Ground": "asphalt", "Barrier": "concrete"} draws every
// material called "Ground" with the asphalt surface (its colour tinted by the surface's grain,
// with its painted markings), so level files need no change to take a look.
#pragma once

#include <map>
#include <string>

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

class ComponentRegistry;
class World;

/// The procedural surfaces the renderer knows.
enum class Surface { Flat, Asphalt, Concrete, Wood, Grass, Stripes, Paint };
inline constexpr int kSurfaceCount = 7;

/// "flat", "asphalt", "concrete", "wood", "grass", "stripes" or "paint".
[[nodiscard]] const char* SurfaceName(Surface surface) noexcept;
/// The world length, metres, that one repeat of the surface's texture covers.
[[nodiscard]] float SurfaceMetres(Surface surface) noexcept;
/// The surface of that name; false for an unknown one.
[[nodiscard]] bool SurfaceFromName(const std::string& name, Surface& out) noexcept;

class Environment : public Component {
  public:
    /// The main light casts a shadow; `shadowStrength` is the share of its light a shadow
    /// takes away, over a square of `shadowDistance` metres round the camera's view.
    bool shadows = false;
    float shadowStrength = 0.6f;
    float shadowDistance = 24.0f;
    /// A sky drawn behind the world, from `skyHorizon` at the horizon to `skyTop` overhead,
    /// in place of the camera's background colour.
    bool sky = false;
    Color skyTop = Color(0.32f, 0.52f, 0.80f);
    Color skyHorizon = Color(0.78f, 0.86f, 0.92f);
    /// Fog from `fogStart` to `fogEnd` metres from the camera (no fog while fogEnd <= fogStart).
    Color fogColor = Color(0.78f, 0.86f, 0.92f);
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    /// Material name to surface.
    std::map<std::string, Surface> surfaces;

    /// The surface a material of that name is drawn with (Flat when none is named).
    [[nodiscard]] Surface SurfaceOf(const std::string& materialName) const;
    /// The first enabled environment on an active object, or null.
    [[nodiscard]] static const Environment* MainIn(const World& world);

    /// Fields: "shadows", "shadowStrength", "shadowDistance", "sky", "skyTop", "skyHorizon",
    /// "fogColor", "fogStart", "fogEnd", "surfaces" (material name to surface name).
    Status Load(const Fields& fields, const LoadContext& context) override;
};

/// Registers "Environment".
void RegisterEnvironment(ComponentRegistry& registry);

}  // namespace engine
