/*
 * Surrounds a level with lamp posts, trees, hedges and buildings when it starts. Load reads the
 * settings and refuses counts or margins out of range; Start measures the rectangle the level's
 * colliders cover, then places each prop outside it as a child of this object, built from simple
 * meshes. The random choices come from one generator seeded by the settings and the current level,
 * so changing the number of lamp posts also moves the trees and buildings that follow.
 */
#include "game/Scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/CarController.h"
#include "engine/Fields.h"
#include "engine/Material.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "game/StaticVariables.h"

namespace parking {

namespace {

// Colliders this wide are the ground, not the level's layout.
constexpr float kGroundSize = 60.0f;

// A small generator of our own, so the scenery is the same on every platform.
class Random {
  public:
    // The added constant keeps seed 0 from giving state 0, on which the shifts in Next would
    // return 0 for ever.
    explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    float Next() {  // 0 to 1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Only 24 bits are used because a float holds them exactly: the largest result is 16777215
        // / 16777216, so 1 is never reached.
        return static_cast<float>(state_ & 0xffffffu) / static_cast<float>(0x1000000);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

  private:
    std::uint32_t state_;
};

struct Bounds {
    // Starts inside out, so that the first Add sets all four sides.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    void Add(float x, float z, float half) {
        minX = std::min(minX, x - half), maxX = std::max(maxX, x + half);
        minZ = std::min(minZ, z - half), maxZ = std::max(maxZ, z + half);
    }
};

// The level's footprint: every collider but the ground's and the cars'.
Bounds LevelBounds(const engine::World& world) {
    Bounds b;
    b.Add(0, 0, 10);  // the start and its surroundings, for a level of few obstacles
    for (const auto& o : world.objects()) {
        if (!o->activeInHierarchy()) continue;
        const auto* box = o->GetComponent<engine::BoxCollider>();
        if (!box || o->GetComponent<engine::CarChassis>()) continue;
        // The x scale serves for all axes, which presumes an evenly scaled object.
        const engine::Vector3 size = box->size() * o->transform().lossyScale().x;
        if (size.x >= kGroundSize || size.z >= kGroundSize) continue;
        const engine::Vector3 at = o->transform().TransformPoint(box->center());
        // Half the longer side counts both ways, so a quarter turn makes no difference: a 4 by 2
        // collider adds 2 metres around its centre.
        b.Add(at.x, at.z, 0.5f * std::max(size.x, size.z));
    }
    return b;
}

}  // namespace

engine::Status Scenery::Load(const engine::Fields& f, const engine::LoadContext& /*context*/) {
    lampPosts = f.GetInt("lampPosts", lampPosts);
    trees = f.GetInt("trees", trees);
    hedges = f.GetInt("hedges", hedges);
    buildings = f.GetInt("buildings", buildings);
    margin = f.GetFloat("margin", margin);
    lampsLit = f.GetBool("lampsLit", lampsLit);
    leafColor = f.GetColor("leafColor", leafColor);
    buildingColor = f.GetColor("buildingColor", buildingColor);
    seed = f.GetInt("seed", seed);
    if (lampPosts < 0 || trees < 0 || hedges < 0 || buildings < 0 || lampPosts > 64 || trees > 64 ||
        hedges > 16 || buildings > 16) {
        return engine::Status::Error(f.where() +
                                     ": counts go from 0 to 64 (16 hedges, 16 "
                                     "buildings)");
    }
    // Written as a negation so that NaN is refused too; `margin < 0` would let it pass.
    if (!(margin >= 0.0f))
        return engine::Status::Error(f.where() + ": margin must not be negative");
    return engine::Status::Ok();
}

void Scenery::Start() {
    engine::World& w = world();
    const Bounds b = LevelBounds(w);
    // The level takes part in the seed, so levels with equal settings still differ: seed 1 on
    // level 3 gives 7922. Unsigned arithmetic wraps where a signed product could overflow.
    Random random(static_cast<std::uint32_t>(seed) * 7919u +
                  static_cast<std::uint32_t>(StaticVariables::currentLevel()));
    placed_ = 0;
    engine::Transform& root = transform();

    // Adds one mesh to a prop. The offset goes into the mesh's centre, not the child's transform,
    // so all the shapes of a prop are measured from the same origin at its foot.
    const auto shape = [&](engine::Object& parent, engine::MeshShape mesh, engine::Vector3 centre,
                           engine::Vector3 size, const engine::MaterialPtr& material) {
        engine::Object& o = w.CreateObject(parent.name() + "_Shape", &parent.transform());
        auto& r = o.AddComponent<engine::MeshRenderer>();
        r.SetMesh(mesh);
        r.SetCenter(centre);
        r.SetSize(size);
        r.SetMaterial(material);
        return &o;
    };
    // Counts whole props, not shapes: a tree adds one to placed_ although it has two meshes.
    const auto place = [&](const std::string& name, engine::Vector3 at, float yaw) {
        engine::Object& o = w.CreateObject(name, &root);
        o.transform().SetPosition(at);
        o.transform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        ++placed_;
        return &o;
    };
    // A point on the ring `from` to `to` metres outside the bounds, and the side it faces.
    const auto onRing = [&](float from, float to) {
        const float out = random.Range(from, to);
        // Next stays below 1, so this gives 0 to 3. The sides are equally likely whatever their
        // length, so props stand closer together along a short one.
        const int side = static_cast<int>(random.Next() * 4.0f) % 4;
        const float t = random.Next();
        // All four sides move out by the same distance, so the corners belong to the ring too:
        // maxX 10 and out 3 put x1 at 13.
        const float x0 = b.minX - out, x1 = b.maxX + out, z0 = b.minZ - out, z1 = b.maxZ + out;
        switch (side) {
            case 0:
                return engine::Vector3(x0 + (x1 - x0) * t, 0, z1);
            case 1:
                return engine::Vector3(x0 + (x1 - x0) * t, 0, z0);
            case 2:
                return engine::Vector3(x0, 0, z0 + (z1 - z0) * t);
            default:
                return engine::Vector3(x1, 0, z0 + (z1 - z0) * t);
        }
    };

    const auto post = engine::Material::Create(engine::Color(0.3f, 0.32f, 0.35f), "LampPost");
    const auto lamp = engine::Material::Create(engine::Color(1.0f, 0.93f, 0.7f), "LampHead");
    const auto trunk = engine::Material::Create(engine::Color(0.36f, 0.25f, 0.16f), "Trunk");
    const auto leaves = engine::Material::Create(leafColor, "Leaves");
    const auto hedge = engine::Material::Create(
        engine::Color(leafColor.r * 0.8f, leafColor.g * 0.8f, leafColor.b * 0.8f), "Hedge");
    const auto wall = engine::Material::Create(buildingColor, "Building");
    const auto glass = engine::Material::Create(engine::Color(0.2f, 0.26f, 0.34f), "Window");

    for (int i = 0; i < lampPosts; ++i) {
        engine::Object* o = place("LampPost", onRing(margin, margin + 2), 0);
        // Centred at half its height, the 5 metre pole stands on the ground. The head spans 4.97
        // to 5.13 and so overlaps the top of the pole a little.
        shape(*o, engine::MeshShape::Cylinder, {0, 2.5f, 0}, {0.16f, 5, 0.16f}, post);
        engine::Object* head =
            shape(*o, engine::MeshShape::Box, {0, 5.05f, 0}, {0.5f, 0.16f, 0.3f}, lamp);
        head->AddComponent<engine::Lamp>().SetLit(lampsLit);
    }
    for (int i = 0; i < trees; ++i) {
        const float h = random.Range(3.0f, 5.5f);
        engine::Object* o = place("Tree", onRing(margin + 2, margin + 18), random.Range(0, 360));
        // The crown reaches down over the trunk so that no gap shows: with h = 5 the trunk runs
        // from 0 to 3 and the crown from 2.1 to 5.1.
        shape(*o, engine::MeshShape::Cylinder, {0, h * 0.3f, 0}, {0.3f, h * 0.6f, 0.3f}, trunk);
        shape(*o, engine::MeshShape::Sphere, {0, h * 0.72f, 0}, {h * 0.55f, h * 0.6f, h * 0.55f},
              leaves);
    }
    for (int i = 0; i < hedges; ++i) {
        // One hedge along each side in turn, a little way out.
        const float out = margin + 1.0f;
        const bool alongX = i % 2 == 0;
        // Covers 60 percent of the side, which leaves the corners open.
        const float length = alongX ? (b.maxX - b.minX) * 0.6f : (b.maxZ - b.minZ) * 0.6f;
        const engine::Vector3 at = alongX
                                       ? engine::Vector3((b.minX + b.maxX) / 2, 0,
                                                         i % 4 == 0 ? b.maxZ + out : b.minZ - out)
                                       : engine::Vector3(i % 4 == 1 ? b.maxX + out : b.minX - out,
                                                         0, (b.minZ + b.maxZ) / 2);
        // The box is long in its own x direction, so a hedge along z needs the quarter turn. For i
        // = 0 to 3 the sides are greatest z, greatest x, least z and least x.
        engine::Object* o = place("Hedge", at, alongX ? 0.0f : 90.0f);
        shape(*o, engine::MeshShape::Box, {0, 0.55f, 0}, {length, 1.1f, 0.9f}, hedge);
    }
    for (int i = 0; i < buildings; ++i) {
        // Fronts far off beyond the trees, facing the level.
        const float width = random.Range(14, 24), height = random.Range(8, 16);
        // Trees end at margin + 18. A building is 6 deep, so its front is at margin + 23 at the
        // nearest.
        const float out = margin + 26.0f;
        const engine::Vector3 at(b.minX + (b.maxX - b.minX) * random.Next(), 0, b.maxZ + out);
        // The scatter in depth grows with i: the first building stays on the line, the third may
        // stand up to 20 metres behind it.
        engine::Object* o = place(
            "Building", at + engine::Vector3(random.Range(-20, 20), 0, random.Range(0, 10) * i), 0);
        shape(*o, engine::MeshShape::Box, {0, height / 2, 0}, {width, height, 6}, wall);
        // One strip of windows every 3.2 metres, ending below the roof: a height of 10 gives
        // strips at 3.2 and 6.4, as 9.6 is past the limit of 9.
        for (int floor = 1; floor * 3.2f < height - 1; ++floor) {
            // The wall's face is at -3; the strip reaches from -2.995 to -3.045, so it shows in
            // front of the wall and does not flicker against it.
            shape(*o, engine::MeshShape::Box, {0, floor * 3.2f, -3.02f},
                  {width * 0.86f, 1.3f, 0.05f}, glass);
        }
    }
}

}  // namespace parking
