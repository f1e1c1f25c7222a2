// Render: what the renderer draws, as plain components. They hold no GL and work the same in a
// headless run, where game logic recolours materials and tests read them back; a window
// (engine/Window.h) draws them.
//
//   MeshRenderer  a shape (box, cylinder, plane, sphere, tapered box) placed and sized in its
//                 object's local space, with a list of materials; the shape's parts take the
//                 materials in order (a cylinder's side takes the first, its caps the second or
//                 else the first too). Renderers take part in no physics.
//   Camera        the view: a perspective from its object's transform, looking along its
//                 forward with its up as up. The camera drawn is the enabled one marked main,
//                 else the first enabled one; moving the camera means moving its object.
//   Light         the one directional light: it shines along its object's forward; with it a
//                 hemispheric ambient, from the sky above and the ground below.
//   Lamp          a lamp shown by its object's renderers: while it is lit they glow in their
//                 material's colour (a car's lamps, CarLight in engine/CarController.h, are
//                 lamps the car lights).
//
// Scene data only: nothing here knows the physics. The wheels' shapes follow the physics
// through WheelVisual (engine/CarController.h).
#pragma once

#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"

namespace engine {

class ComponentRegistry;
class World;

enum class MeshShape { Box, Cylinder, Plane, Sphere, TaperedBox };

/// "Box", "Cylinder", "Plane", "Sphere" or "TaperedBox".
[[nodiscard]] const char* MeshShapeName(MeshShape shape) noexcept;

class MeshRenderer : public Component {
  public:
    [[nodiscard]] MeshShape mesh() const { return mesh_; }
    void SetMesh(MeshShape shape) { mesh_ = shape; }
    /// Extent in the object's local units: a box's edges; a cylinder's diameter (x and z) and
    /// height (y, its axis); a plane's width (x) and depth (z), facing up; a sphere's diameters.
    [[nodiscard]] Vector3 size() const { return size_; }
    void SetSize(Vector3 local) { size_ = local; }
    /// Centre of the shape in the object's local frame.
    [[nodiscard]] Vector3 center() const { return center_; }
    void SetCenter(Vector3 local) { center_ = local; }
    /// A tapered box's top face as a fraction of its bottom face, in x and z (0 to 1).
    [[nodiscard]] float taper() const { return taper_; }
    void SetTaper(float fraction);

    /// The materials, one per part of the shape. The list is a copy to keep; its entries are
    /// the materials themselves, so `materials()[0]->color = ...` recolours this renderer.
    [[nodiscard]] const std::vector<MaterialPtr>& materials() const { return materials_; }
    void SetMaterials(std::vector<MaterialPtr> materials) { materials_ = std::move(materials); }
    /// The first material, or null when there is none.
    [[nodiscard]] MaterialPtr material() const;
    /// Replaces the first material (or adds it to an empty list).
    void SetMaterial(MaterialPtr material);
    /// Parts of the shape: 2 for a cylinder (side, caps), 1 for the others.
    [[nodiscard]] int partCount() const { return mesh_ == MeshShape::Cylinder ? 2 : 1; }
    /// The material a part is drawn with: its own, else the last of the list; null for none.
    [[nodiscard]] const Material* PartMaterial(int part) const;

    /// Fields: "mesh" (a MeshShape name), "size", "center", "taper", "materials" (a list of
    /// materials, see Fields::GetMaterial) or "material" (one).
    Status Load(const Fields& fields, const LoadContext& context) override;

  private:
    MeshShape mesh_ = MeshShape::Box;
    Vector3 size_ = Vector3::one();
    Vector3 center_;
    float taper_ = 0.7f;
    std::vector<MaterialPtr> materials_;
};

class Camera : public Component {
  public:
    /// Vertical field of view, degrees.
    float fieldOfView = 60.0f;
    /// Distances of the near and far clipping planes, metres.
    float nearClipPlane = 0.3f;
    float farClipPlane = 500.0f;
    /// What the screen is cleared to before the world is drawn.
    Color backgroundColor = Color(0.53f, 0.70f, 0.86f);
    /// Drawn in preference to any camera not marked.
    bool isMain = false;

    /// The camera drawn: the enabled one marked main on an active object, else the first
    /// enabled one; null when there is none.
    [[nodiscard]] static Camera* main();
    [[nodiscard]] static Camera* MainIn(const World& world);

    /// Screen width over height, from the application's screen.
    [[nodiscard]] float aspect() const;
    /// Where a world point shows: x and y in screen pixels (origin bottom left), z its distance
    /// in front of the camera along its forward, metres (negative behind).
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;

    /// Fields: "fieldOfView", "nearClipPlane", "farClipPlane", "backgroundColor", "main".
    Status Load(const Fields& fields, const LoadContext& context) override;
};

class Light : public Component {
  public:
    /// Colour and strength of the light (1: the surface's full colour when facing it).
    Color color = Color::white();
    float intensity = 1.0f;
    /// Ambient light from above and from below, blended by which way a surface faces.
    Color ambientSky = Color(0.42f, 0.46f, 0.52f);
    Color ambientGround = Color(0.22f, 0.21f, 0.20f);

    /// The direction the light travels (its object's forward), world space.
    [[nodiscard]] Vector3 direction() const;
    /// The first enabled light on an active object, or null.
    [[nodiscard]] static Light* MainIn(const World& world);

    /// Fields: "lightType" ("Directional", the only kind), "color", "intensity", "ambientSky",
    /// "ambientGround".
    Status Load(const Fields& fields, const LoadContext& context) override;
};

class Lamp : public Component {
  public:
    [[nodiscard]] bool lit() const { return lit_; }
    void SetLit(bool lit) { lit_ = lit; }

  private:
    bool lit_ = false;
};

/// Registers "MeshRenderer", "Camera", "Light" and "Environment" (engine/Environment.h).
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
