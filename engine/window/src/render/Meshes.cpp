/*
 * Generates unit shapes as triangle lists on the CPU and turns them into OpenGL vertex arrays.
 * Each shape function opens a part, adds vertices and the indices that refer to them, then closes
 * the part, so a part's index range covers what was added in between. Upload copies the finished
 * builder into two buffers and keeps it in the GpuMesh, and Free undoes that. The shape functions
 * need no GL context, while Upload and Free do.
 */
#include "render/Meshes.h"

#include <epoxy/gl.h>

#include <cmath>

namespace engine::render {

void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    // The normal comes from the first three corners alone, so d has to lie in their plane. For
    // Plane, b - a is (0, 0, 1) and c - a is (1, 0, 1), whose cross product is (0, 1, 0): up.
    const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    // Each quad gets four vertices of its own, because faces meeting at an edge need different
    // normals there to look flat.
    const unsigned i = Add(a, n), j = Add(b, n), k = Add(c, n), l = Add(d, n);
    Triangle(i, j, k);
    Triangle(i, k, l);
}

// A box from y = -0.5 to 0.5 whose top face is `top` times the bottom one (1: a cube).
MeshBuilder TaperedBox(float top) {
    MeshBuilder m;
    m.BeginPart();
    // Half the side of the bottom and of the top: with `top` 0.5, t is 0.25. At 0 the four top
    // corners meet in one point and the shape is a pyramid.
    const float b = 0.5f, t = 0.5f * top;
    const Vector3 b0(-b, -0.5f, -b), b1(b, -0.5f, -b), b2(b, -0.5f, b), b3(-b, -0.5f, b);
    const Vector3 t0(-t, 0.5f, -t), t1(t, 0.5f, -t), t2(t, 0.5f, t), t3(-t, 0.5f, t);
    m.Quad(t0, t3, t2, t1);  // top
    m.Quad(b0, b1, b2, b3);  // bottom
    m.Quad(b3, b2, t2, t3);  // front (+z)
    m.Quad(b1, b0, t0, t1);  // back
    m.Quad(b2, b1, t1, t2);  // right (+x)
    m.Quad(b0, b3, t3, t0);  // left
    m.EndPart();
    return m;
}

// Axis along y, diameter 1, height 1: the side is the first part, the two caps the second.
MeshBuilder Cylinder(int segments) {
    MeshBuilder m;
    m.BeginPart();
    // Runs to i == segments so that the seam has a second column at the full turn; 8 segments give
    // 9 columns, 18 vertices.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 n(std::sin(a), 0.0f, std::cos(a));
        m.Add(Vector3(n.x * 0.5f, -0.5f, n.z * 0.5f), n);
        m.Add(Vector3(n.x * 0.5f, 0.5f, n.z * 0.5f), n);
    }
    for (int i = 0; i < segments; ++i) {
        // Column i holds its bottom vertex at 2i and its top one at 2i + 1, so k + 2 and k + 3 are
        // the next column's. This counts from 0 and holds because the side is added first.
        const auto k = static_cast<unsigned>(i * 2);
        m.Triangle(k, k + 2, k + 1);
        m.Triangle(k + 1, k + 2, k + 3);
    }
    m.EndPart();
    // The caps repeat the rim's positions with vertical normals, as sharing the side's vertices
    // would shade the edge round.
    m.BeginPart();
    for (const float y : {0.5f, -0.5f}) {
        const Vector3 n(0, y > 0 ? 1.0f : -1.0f, 0);
        const unsigned centre = m.Add(Vector3(0, y, 0), n);
        for (int i = 0; i <= segments; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            m.Add(Vector3(std::sin(a) * 0.5f, y, std::cos(a) * 0.5f), n);
        }
        for (int i = 0; i < segments; ++i) {
            // The rim vertices follow their centre directly, so the same formula serves both caps
            // although they start at different indices.
            const unsigned k = centre + 1 + static_cast<unsigned>(i);
            if (y > 0) {
                m.Triangle(centre, k, k + 1);
            } else {
                // Seen from below the rim runs the other way round, so the order is swapped to
                // keep the triangle counter-clockwise from outside.
                m.Triangle(centre, k + 1, k);
            }
        }
    }
    m.EndPart();
    return m;
}

MeshBuilder Plane() {
    MeshBuilder m;
    m.BeginPart();
    m.Quad(Vector3(-0.5f, 0, -0.5f), Vector3(-0.5f, 0, 0.5f), Vector3(0.5f, 0, 0.5f),
           Vector3(0.5f, 0, -0.5f));
    m.EndPart();
    return m;
}

MeshBuilder Sphere(int rings, int segments) {
    MeshBuilder m;
    m.BeginPart();
    // Rings go from the top pole (y = 0.5) to the bottom one. A pole is a whole row of vertices in
    // one place, which keeps the rows equally long for the index arithmetic below.
    for (int r = 0; r <= rings; ++r) {
        const float polar = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 n(std::sin(polar) * std::sin(a), std::cos(polar),
                            std::sin(polar) * std::cos(a));
            m.Add(n * 0.5f, n);
        }
    }
    const auto row = static_cast<unsigned>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // With 16 segments a row has 17 vertices, so r = 2 and s = 3 give a = 37 and, one ring
            // lower, b = 54.
            const unsigned a = static_cast<unsigned>(r) * row + static_cast<unsigned>(s);
            const unsigned b = a + row;
            // In the first ring a and a + 1 coincide, so this triangle has no area; in the last
            // ring the same goes for the second one.
            m.Triangle(a, b, a + 1);
            m.Triangle(a + 1, b, b + 1);
        }
    }
    m.EndPart();
    return m;
}

GpuMesh Upload(MeshBuilder m) {
    GpuMesh g;
    g.parts = m.parts;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(2, g.buffers);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)),
                 m.vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be made while g.vao is bound; drawing
    // then needs only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m.indices.size() * sizeof(unsigned)), m.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    // Comes last, since the move empties the vectors that the calls above read.
    g.source = std::move(m);
    return g;
}

void Free(GpuMesh& g) {
    glDeleteBuffers(2, g.buffers);
    glDeleteVertexArrays(1, &g.vao);
    // Back to zero names, which GL ignores when deleting, so a second Free does nothing.
    g = GpuMesh();
}

}  // namespace engine::render
