// Matrix4: the 4x4 matrices of the renderer and the camera, column-major as OpenGL takes them.
//
// The camera looks along its object's forward (+Z) with +X to the right of the screen; OpenGL's
// view space looks along -Z, so the view matrix mirrors Z. That mirror turns outward-facing
// triangles (counter-clockwise about their outward normal) clockwise on the screen.
#pragma once

#include <array>
#include <cmath>

#include "engine/Math.h"

namespace engine::render {

struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    [[nodiscard]] float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
    [[nodiscard]] float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }

    [[nodiscard]] Matrix4 operator*(const Matrix4& b) const {
        Matrix4 r;
        for (int c = 0; c < 4; ++c) {
            for (int row = 0; row < 4; ++row) {
                float s = 0.0f;
                for (int k = 0; k < 4; ++k)
                    s += at(row, k) * b.at(k, c);
                r.at(row, c) = s;
            }
        }
        return r;
    }

    /// The point transformed, divided by w.
    [[nodiscard]] Vector3 Project(Vector3 p, float* wOut = nullptr) const {
        const float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
        const float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
        const float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
        const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        if (wOut) *wOut = w;
        const float inv = std::abs(w) > 1e-12f ? 1.0f / w : 0.0f;
        return {x * inv, y * inv, z * inv};
    }

    /// Translation, then rotation, then scale applied to a point: T * R * S.
    [[nodiscard]] static Matrix4 TRS(Vector3 t, Quaternion q, Vector3 s) {
        Matrix4 r;
        const Vector3 cx = q * Vector3(s.x, 0, 0);
        const Vector3 cy = q * Vector3(0, s.y, 0);
        const Vector3 cz = q * Vector3(0, 0, s.z);
        r.at(0, 0) = cx.x, r.at(1, 0) = cx.y, r.at(2, 0) = cx.z;
        r.at(0, 1) = cy.x, r.at(1, 1) = cy.y, r.at(2, 1) = cy.z;
        r.at(0, 2) = cz.x, r.at(1, 2) = cz.y, r.at(2, 2) = cz.z;
        r.at(0, 3) = t.x, r.at(1, 3) = t.y, r.at(2, 3) = t.z;
        return r;
    }

    /// World to OpenGL view space for a camera at `position` turned by `rotation`.
    [[nodiscard]] static Matrix4 View(Vector3 position, Quaternion rotation) {
        const Quaternion inv = rotation.inverse();
        const Vector3 t = inv * -position;
        Matrix4 r = TRS(t, inv, Vector3::one());
        for (int c = 0; c < 4; ++c)
            r.at(2, c) = -r.at(2, c);  // forward (+Z) becomes OpenGL's -Z
        return r;
    }

    /// OpenGL perspective projection; `fovY` in degrees.
    [[nodiscard]] static Matrix4 Perspective(float fovY, float aspect, float zNear, float zFar) {
        Matrix4 r;
        const float f = 1.0f / std::tan(fovY * kDeg2Rad * 0.5f);
        r.m.fill(0.0f);
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        r.at(2, 2) = (zFar + zNear) / (zNear - zFar);
        r.at(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
        r.at(3, 2) = -1.0f;
        return r;
    }
};

/// The inverse transpose of the upper 3x3 of `m` (the normal matrix), column-major.
[[nodiscard]] inline std::array<float, 9> NormalMatrix(const Matrix4& m) {
    const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    const float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    const float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    const float inv = std::abs(det) > 1e-12f ? 1.0f / det : 0.0f;
    // The inverse's transpose is the cofactor matrix over the determinant.
    std::array<float, 9> n{};
    auto set = [&n](int row, int col, float v) { n[static_cast<size_t>(col * 3 + row)] = v; };
    set(0, 0, (e * i - f * h) * inv);
    set(0, 1, -(d * i - f * g) * inv);
    set(0, 2, (d * h - e * g) * inv);
    set(1, 0, -(b * i - c * h) * inv);
    set(1, 1, (a * i - c * g) * inv);
    set(1, 2, -(a * h - b * g) * inv);
    set(2, 0, (b * f - c * e) * inv);
    set(2, 1, -(a * f - c * d) * inv);
    set(2, 2, (a * e - b * d) * inv);
    return n;
}

}  // namespace engine::render
