// Meshes: the shapes the renderer draws, built on the CPU as unit meshes (MeshBuilder) and
// uploaded as vertex arrays (GpuMesh). Each shape is one or more parts, ranges of its indices
// that take a material each.
#pragma once

#include <utility>
#include <vector>

#include "engine/Math.h"

namespace engine::render {

struct Vertex {
    float px, py, pz;
    float nx, ny, nz;
};

struct MeshBuilder {
    std::vector<Vertex> vertices;
    std::vector<unsigned> indices;
    std::vector<std::pair<unsigned, unsigned>> parts;  // first index, index count

    void BeginPart() { parts.emplace_back(static_cast<unsigned>(indices.size()), 0); }
    void EndPart() {
        parts.back().second = static_cast<unsigned>(indices.size()) - parts.back().first;
    }
    unsigned Add(Vector3 p, Vector3 n) {
        vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z});
        return static_cast<unsigned>(vertices.size() - 1);
    }
    // A triangle, counter-clockwise seen from the side its normal faces.
    void Triangle(unsigned a, unsigned b, unsigned c) { indices.insert(indices.end(), {a, b, c}); }
    // A flat quad of four corners, counter-clockwise seen from outside.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d);
};

/// A box from y = -0.5 to 0.5 whose top face is `top` times the bottom one (1: a cube).
MeshBuilder TaperedBox(float top);
/// Axis along y, diameter 1, height 1: the side is the first part, the two caps the second.
MeshBuilder Cylinder(int segments);
/// A unit square on y = 0, facing up.
MeshBuilder Plane();
/// Diameter 1.
MeshBuilder Sphere(int rings, int segments);

struct GpuMesh {
    unsigned vao = 0;
    unsigned buffers[2] = {0, 0};
    std::vector<std::pair<unsigned, unsigned>> parts;
    /// Its vertices and indices as uploaded, for merging into batches.
    MeshBuilder source;
};

/// Needs a current GL context.
GpuMesh Upload(MeshBuilder m);
void Free(GpuMesh& g);

}  // namespace engine::render
