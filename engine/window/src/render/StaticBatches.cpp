/*
 * Bakes a frame's placed mesh parts into world-space meshes, but only when the list has changed.
 * Begin, Add and End run in that order each frame: End compares entries_ with built_ and either
 * keeps the current meshes or copies the list and calls Build. Build runs each part through Append
 * twice, into its look's mesh and into the casters' mesh. Entries point at their source mesh,
 * which must still be alive at End.
 */
#include "render/StaticBatches.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::render {

namespace {

bool SameEntry(const void* aOwner, size_t aPart, const Matrix4& aModel, const BatchLook& aLook,
               const void* bOwner, size_t bPart, const Matrix4& bModel, const BatchLook& bLook) {
    if (aOwner != bOwner || aPart != bPart || !(aLook == bLook)) return false;
    // The tolerance holds for each matrix element, so it bounds rotation and scale terms as well
    // as the translation.
    for (size_t i = 0; i < aModel.m.size(); ++i)
        if (std::abs(aModel.m[i] - bModel.m[i]) > 1e-3f) return false;
    return true;
}

// Appends part `part` of `from`, placed by `model` (normals by `normal`), to `to`'s one part.
void Append(MeshBuilder& to, const MeshBuilder& from, size_t part, const Matrix4& model,
            const std::array<float, 9>& normal) {
    const auto [first, count] = from.parts[part];
    // The part's vertices, each once, in the order first used.
    const auto base = static_cast<unsigned>(to.vertices.size());
    unsigned low = ~0u, high = 0;
    for (unsigned i = first; i < first + count; ++i) {
        low = std::min(low, from.indices[i]);
        high = std::max(high, from.indices[i]);
    }
    if (count == 0) return;
    for (unsigned v = low; v <= high; ++v) {
        const Vertex& s = from.vertices[v];
        const Vector3 p = model.Project(Vector3(s.px, s.py, s.pz));
        // Column-major 3x3.
        const Vector3 n = Vector3(normal[0] * s.nx + normal[3] * s.ny + normal[6] * s.nz,
                                  normal[1] * s.nx + normal[4] * s.ny + normal[7] * s.nz,
                                  normal[2] * s.nx + normal[5] * s.ny + normal[8] * s.nz)
                              .normalized();
        to.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z});
    }
    // Indices shift by one offset because the whole range low to high was copied: with base 100
    // and low 40, index 42 becomes 102.
    for (unsigned i = first; i < first + count; ++i)
        to.indices.push_back(base + from.indices[i] - low);
}

}  // namespace

StaticBatches::~StaticBatches() {
    FreeAll();
}

void StaticBatches::Begin() {
    entries_.clear();
}

void StaticBatches::Add(const void* owner, const GpuMesh& mesh, size_t part, const Matrix4& model,
                        const BatchLook& look) {
    entries_.push_back({owner, &mesh, part, model, look});
}

void StaticBatches::End() {
    // Entries are compared by position, so the same parts added in another order count as a
    // change.
    bool same = entries_.size() == built_.size();
    for (size_t i = 0; same && i < entries_.size(); ++i) {
        const Entry& a = entries_[i];
        const Entry& b = built_[i];
        same = a.mesh == b.mesh &&
               SameEntry(a.owner, a.part, a.model, a.look, b.owner, b.part, b.model, b.look);
    }
    if (same) return;
    // The baseline moves only on a rebuild, so slow drift adds up: at 0.0004 a frame, the third
    // frame differs by 0.0012 and rebuilds.
    built_ = entries_;
    Build();
}

void StaticBatches::FreeAll() {
    for (Batch& b : batches_)
        Free(b.mesh);
    batches_.clear();
    if (casters_.vao) Free(casters_);
}

void StaticBatches::Build() {
    // Freed before the empty check, so a list that becomes empty drops the old meshes.
    FreeAll();
    ++builds_;
    if (built_.empty()) return;
    std::vector<BatchLook> looks;
    std::vector<MeshBuilder> meshes;
    MeshBuilder all;
    for (const Entry& e : built_) {
        size_t i = 0;
        // looks and meshes share their index, in order of first use.
        while (i < looks.size() && !(looks[i] == e.look))
            ++i;
        if (i == looks.size()) {
            looks.push_back(e.look);
            meshes.emplace_back();
        }
        const std::array<float, 9> normal = NormalMatrix(e.model);
        Append(meshes[i], e.mesh->source, e.part, e.model, normal);
        Append(all, e.mesh->source, e.part, e.model, normal);
    }
    for (size_t i = 0; i < looks.size(); ++i) {
        MeshBuilder& m = meshes[i];
        // The single part spans all indices, so it is added after the last Append.
        m.parts.emplace_back(0u, static_cast<unsigned>(m.indices.size()));
        batches_.push_back({looks[i], Upload(std::move(m))});
    }
    all.parts.emplace_back(0u, static_cast<unsigned>(all.indices.size()));
    casters_ = Upload(std::move(all));
}

}  // namespace engine::render
