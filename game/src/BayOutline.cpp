/*
 * Draws a rectangular outline round the bay's floor from four thin box meshes, built once in Start
 * from the floor mesh's size and centre. The strips are children of the bay and share one
 * material, so they move and turn with it.
 */
#include "game/BayOutline.h"

#include <string>

#include "engine/Fields.h"
#include "engine/Render.h"
#include "engine/World.h"

namespace parking {

namespace {

constexpr const char* kBay = "Area_Finish";
// Above the bay's floor and below its painted borders' tops.
constexpr float kLift = 0.03f;

}  // namespace

engine::Status BayOutline::Load(const engine::Fields& f, const engine::LoadContext&) {
    color = f.GetColor("color", color);
    width = f.GetFloat("width", width);
    return engine::Status::Ok();
}

void BayOutline::Start() {
    engine::Object* bay = world().Find(kBay);
    const auto* floor = bay ? bay->GetComponent<engine::MeshRenderer>() : nullptr;
    // Without a bay or a mesh on it there is nothing to measure, and no outline is made.
    if (!floor) return;
    material_ = engine::Material::Create(color, "BayOutline");
    material_->overlay = true;
    const engine::Vector3 size = floor->size();
    const engine::Vector3 centre = floor->center();
    const float halfX = size.x / 2.0f;
    const float halfZ = size.z / 2.0f;
    struct Strip {
        engine::Vector3 at;
        engine::Vector3 size;
    };
    // Each strip is longer than its side by one width, which closes the corners. For a floor 4
    // wide and a width of 0.2, the strips along x reach from -2.1 to 2.1, flush with the outer
    // edges of the side strips.
    const Strip strips[] = {
        {{-halfX, kLift, 0.0f}, {width, 0.01f, size.z + width}},
        {{halfX, kLift, 0.0f}, {width, 0.01f, size.z + width}},
        {{0.0f, kLift, halfZ}, {size.x + width, 0.01f, width}},
        {{0.0f, kLift, -halfZ}, {size.x + width, 0.01f, width}},
    };
    int n = 0;
    for (const Strip& s : strips) {
        engine::Object& strip = world().CreateObject("BayOutline_" + std::to_string(++n));
        strip.transform().SetParent(&bay->transform(), false);
        strip.transform().SetLocalPosition(centre + s.at);
        auto& renderer = strip.AddComponent<engine::MeshRenderer>();
        renderer.SetSize(s.size);
        renderer.SetMaterials({material_});
    }
}

}  // namespace parking
