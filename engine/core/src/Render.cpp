/*
 * Implements the components that describe what is drawn: meshes with their materials, cameras and
 * the light, plus their registration by name. Each Load reads a Fields object and hands in the
 * member's current value as the fallback for a missing key. The two MainIn searches walk the
 * world's objects in order to choose the camera and light in use, skipping inactive or dying
 * objects, and Camera also turns world points into screen pixels.
 */
#include "engine/Render.h"

#include <algorithm>
#include <array>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Environment.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/render/Matrix.h"
#include "ui/UiFields.h"

namespace engine {

namespace {

// Indexed by the numeric value of MeshShape and also given to GetEnum in Load, so the order here
// must stay that of the enum.
constexpr std::array<const char*, 5> kMeshShapes = {"Box", "Cylinder", "Plane", "Sphere",
                                                    "TaperedBox"};

bool Drawable(const Component& c) {
    return c.enabled() && c.gameObject().activeInHierarchy() && !c.gameObject().beingDestroyed();
}

}  // namespace

// The index is not checked, so the shape must be one of the enum's named values.
const char* MeshShapeName(MeshShape shape) noexcept {
    return kMeshShapes[static_cast<size_t>(shape)];
}

// MeshRenderer.

void MeshRenderer::SetTaper(float fraction) {
    // Load goes through here too, so taper_ stays within 0 to 1 from either path: 1.4 is stored as
    // 1.
    taper_ = std::clamp(fraction, 0.0f, 1.0f);
}

MaterialPtr MeshRenderer::material() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void MeshRenderer::SetMaterial(MaterialPtr material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
    } else {
        // Only the first slot changes; materials of further parts stay as they are.
        materials_.front() = std::move(material);
    }
}

const Material* MeshRenderer::PartMaterial(int part) const {
    if (materials_.empty()) return nullptr;
    // A part past the end shares the last material: with 2 materials, part 5 gives min(5, 1) = 1.
    // Negative parts are raised to 0 before the cast, since -1 as size_t would be huge and pick
    // the last one instead.
    const size_t i = std::min(static_cast<size_t>(std::max(part, 0)), materials_.size() - 1);
    return materials_[i].get();
}

Status MeshRenderer::Load(const Fields& f, const LoadContext& /*context*/) {
    if (Status s = ui::detail::GetEnum(f, "mesh", kMeshShapes, mesh_); !s) return s;
    size_ = f.GetVector3("size", size_);
    center_ = f.GetVector3("center", center_);
    SetTaper(f.GetFloat("taper", taper_));
    // The list wins when both keys are present, a single "material" replaces the whole list, and
    // with neither key the current materials stay.
    if (f.Has("materials")) {
        materials_ = f.GetMaterialList("materials");
    } else if (f.Has("material")) {
        materials_ = {f.GetMaterial("material", Material::Create(Color::white()))};
    }
    return Status::Ok();
}

// Camera.

Camera* Camera::MainIn(const World& world) {
    // Remembers the first enabled camera as a fallback; one with isMain set ends the search at
    // once, wherever it stands in the order.
    Camera* first = nullptr;
    for (const auto& o : world.objects()) {
        if (!o->activeInHierarchy() || o->beingDestroyed()) continue;
        for (const auto& component : o->components()) {  // no list made: this runs every frame
            auto* c = dynamic_cast<Camera*>(component.get());
            if (!c || !c->enabled()) continue;
            if (c->isMain) return c;
            if (!first) first = c;
        }
    }
    return first;
}

Camera* Camera::main() {
    Engine* e = Engine::TryCurrent();
    return e ? MainIn(e->world()) : nullptr;
}

float Camera::aspect() const {
    const Application& app = world().engine().application();
    // A zero height, which would divide by zero, yields a square aspect instead.
    return app.screenHeight() > 0
               ? static_cast<float>(app.screenWidth()) / static_cast<float>(app.screenHeight())
               : 1.0f;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Transform& t = transform();
    const render::Matrix4 viewProj =
        render::Matrix4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane) *
        render::Matrix4::View(t.position(), t.rotation());
    float w = 0.0f;
    const Vector3 ndc = viewProj.Project(world, &w);
    const Application& app = this->world().engine().application();
    // Maps the -1 to 1 range onto pixels: ndc.x of 0 on a 1920 wide screen gives 960. Nothing is
    // clamped, so points outside the view land outside the screen. The third value is the distance
    // along the camera's forward axis, negative for a point behind it.
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(app.screenWidth()),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(app.screenHeight()),
            Vector3::Dot(world - t.position(), t.forward())};
}

Status Camera::Load(const Fields& f, const LoadContext& /*context*/) {
    fieldOfView = f.GetFloat("fieldOfView", fieldOfView);
    nearClipPlane = f.GetFloat("nearClipPlane", nearClipPlane);
    farClipPlane = f.GetFloat("farClipPlane", farClipPlane);
    backgroundColor = f.GetColor("backgroundColor", backgroundColor);
    isMain = f.GetBool("main", isMain);
    // Tested as "not inside the range" so that NaN, which fails every comparison, is refused as
    // well.
    if (!(fieldOfView > 0.0f && fieldOfView < 180.0f)) {
        return Status::Error("fieldOfView must be between 0 and 180 degrees");
    }
    if (!(nearClipPlane > 0.0f && farClipPlane > nearClipPlane)) {
        return Status::Error("the clipping planes need 0 < nearClipPlane < farClipPlane");
    }
    return Status::Ok();
}

// Light.

Vector3 Light::direction() const {
    return transform().forward();
}

Light* Light::MainIn(const World& world) {
    // Lights have no main flag: the first drawable one in object order is used.
    for (const auto& o : world.objects()) {
        if (!o->activeInHierarchy() || o->beingDestroyed()) continue;
        for (const auto& component : o->components()) {
            auto* l = dynamic_cast<Light*>(component.get());
            if (l && Drawable(*l)) return l;
        }
    }
    return nullptr;
}

Status Light::Load(const Fields& f, const LoadContext& /*context*/) {
    // "type" names the component itself, so the kind of light has a field of its own.
    if (f.Has("lightType") && f.GetString("lightType") != "Directional") {
        return Status::Error(f.where() + ": only a \"Directional\" light is drawn");
    }
    color = f.GetColor("color", color);
    intensity = f.GetFloat("intensity", intensity);
    ambientSky = f.GetColor("ambientSky", ambientSky);
    ambientGround = f.GetColor("ambientGround", ambientGround);
    return Status::Ok();
}

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
    RegisterEnvironment(registry);
}

}  // namespace engine
