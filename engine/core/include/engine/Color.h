// Color: a linear RGBA colour with components in [0, 1].
#pragma once

namespace engine {

// A plain value of four floats, usable in constant expressions; nothing clamps components to the
// range, alpha is opaque unless given, and equality compares each component exactly, with no
// tolerance for rounding.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
