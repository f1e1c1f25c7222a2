// StaticBatches: the shapes that stand still, merged into one mesh per look (a material's
// colour, emission and surface), so that the world's pass draws each look once and the shadow
// pass all of them at once. The renderer adds the parts of its standing shapes every frame; the
// meshes are made again only when what is added differs from what they were made of (a shape
// comes, goes, moves by more than a millimetre or changes its look).
//
// The merged meshes hold world positions and normals: they are drawn with an identity model.
#pragma once

#include <vector>

#include "engine/Color.h"
#include "engine/Environment.h"
#include "engine/render/Matrix.h"
#include "render/Meshes.h"

namespace engine::render {

struct BatchLook {
    Color color;
    Color emission;
    Surface surface = Surface::Flat;
    bool operator==(const BatchLook&) const = default;
};

class StaticBatches {
  public:
    struct Batch {
        BatchLook look;
        GpuMesh mesh;  // one part
    };

    StaticBatches() = default;
    StaticBatches(const StaticBatches&) = delete;
    StaticBatches& operator=(const StaticBatches&) = delete;
    ~StaticBatches();

    /// Starts this frame's list.
    void Begin();
    /// Part `part` of `mesh`, placed by `model`, drawn in `look`; `owner` tells shapes apart.
    void Add(const void* owner, const GpuMesh& mesh, size_t part, const Matrix4& model,
             const BatchLook& look);
    /// Ends the list; makes the meshes again when it differs from the one they were made of.
    /// Needs a current GL context.
    void End();

    [[nodiscard]] const std::vector<Batch>& batches() const { return batches_; }
    /// Every part merged, positions only matter: the shadow pass's one draw. Null when empty.
    [[nodiscard]] const GpuMesh* casters() const { return casters_.vao ? &casters_ : nullptr; }
    /// Times the meshes were made.
    [[nodiscard]] int builds() const { return builds_; }

  private:
    struct Entry {
        const void* owner;
        const GpuMesh* mesh;
        size_t part;
        Matrix4 model;
        BatchLook look;
    };
    void Build();
    void FreeAll();

    std::vector<Entry> entries_;  // this frame's
    std::vector<Entry> built_;    // what the meshes are made of
    std::vector<Batch> batches_;
    GpuMesh casters_;
    int builds_ = 0;
};

}  // namespace engine::render
