#include "surfaces/SurfaceImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace surfaces {

namespace {

// A hash of a lattice point to 0..1, the same on every machine.
float Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

// Value noise that tiles every `period` lattice cells.
float Noise(float x, float y, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) {
        return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Octaves of noise over a tile `cells` lattice cells wide at the coarsest, 0..1.
float Fractal(float u, float v, int cells, int octaves, std::uint32_t seed) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        const int period = cells << o;
        sum += weight * Noise(u * static_cast<float>(period), v * static_cast<float>(period),
                              period, seed + static_cast<std::uint32_t>(o));
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}

bool Within(float x, float from, float to) {
    return x >= from && x < to;
}

struct Texel {
    float grain = 0.5f;
    float paint = 0.0f;
    float white = 1.0f;
};

// Asphalt over 12 m: fine grain and speckles, with the white lines of a car park: bay
// separators every 3 m in two rows, and a dashed line along the aisle between them.
Texel Asphalt(float u, float v) {
    Texel t;
    const float speck = Hash(static_cast<int>(u * 512), static_cast<int>(v * 512), 7);
    t.grain = 0.35f + 0.3f * Fractal(u, v, 16, 4, 3) + (speck > 0.93f ? 0.15f : 0.0f);
    const float x = u * 12.0f, z = v * 12.0f;
    const float line = 0.12f;
    const float across = std::fmod(x, 3.0f);
    const bool separator = across < line && (Within(z, 0.6f, 5.4f) || Within(z, 6.6f, 11.4f));
    const bool dash = Within(z, 5.94f, 6.06f) && std::fmod(x, 2.0f) < 1.0f;
    if (separator || dash) t.paint = 0.85f + 0.15f * Fractal(u, v, 32, 2, 11);
    return t;
}

// Concrete over 2 m: a cloudy grain, and darker joints every metre.
Texel Concrete(float u, float v) {
    Texel t;
    t.grain = 0.4f + 0.25f * Fractal(u, v, 4, 5, 21);
    const float jx = std::fmod(u * 2.0f, 1.0f), jy = std::fmod(v * 2.0f, 1.0f);
    if (jx < 0.012f || jy < 0.012f) t.grain *= 0.6f;
    return t;
}

// Planks over 1.2 m: six boards with dark gaps, each with its grain along it.
Texel Wood(float u, float v) {
    Texel t;
    const float board = v * 6.0f;
    const int index = static_cast<int>(board);
    const float across = board - static_cast<float>(index);
    const float streak = Fractal(u * 0.25f, v * 4.0f, 4, 3, 31 + static_cast<std::uint32_t>(index));
    t.grain = 0.38f + 0.2f * streak + 0.08f * Hash(index, 0, 5);
    if (across < 0.06f || across > 0.94f) t.grain = 0.15f;
    return t;
}

// Grass over 3 m: a patchy blade texture.
Texel Grass(float u, float v) {
    Texel t;
    const float blades = Hash(static_cast<int>(u * 256), static_cast<int>(v * 256), 41);
    t.grain = 0.3f + 0.3f * Fractal(u, v, 6, 3, 43) + 0.2f * blades;
    return t;
}

// Bands over 1 m: white every other quarter (cones, barriers).
Texel Stripes(float u, float v) {
    Texel t;
    t.grain = 0.45f + 0.1f * Fractal(u, v, 8, 2, 51);
    if (static_cast<int>(v * 4.0f) % 2 == 1) t.paint = 0.95f;
    return t;
}

// Paint over 1 m: a light roller grain, no markings.
Texel Paint(float u, float v) {
    Texel t;
    t.grain = 0.45f + 0.12f * Fractal(u, v, 8, 3, 61);
    return t;
}

unsigned char Byte(float x) {
    return static_cast<unsigned char>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

SurfaceImage MakeSurfaceImage(engine::Surface surface) {
    using engine::Surface;
    SurfaceImage image;
    Texel (*texel)(float, float) = nullptr;
    switch (surface) {
        case Surface::Flat:
            return image;
        case Surface::Asphalt:
            image.side = 512;
            texel = &Asphalt;
            break;
        case Surface::Concrete:
            image.side = 256;
            texel = &Concrete;
            break;
        case Surface::Wood:
            image.side = 128;
            texel = &Wood;
            break;
        case Surface::Grass:
            image.side = 256;
            texel = &Grass;
            break;
        case Surface::Stripes:
            image.side = 64;
            texel = &Stripes;
            break;
        case Surface::Paint:
            image.side = 128;
            texel = &Paint;
            break;
    }
    const int n = image.side;
    image.pixels.resize(static_cast<size_t>(n) * static_cast<size_t>(n) * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(n);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(n);
            const Texel t = texel(u, v);
            unsigned char* p = &image.pixels[(static_cast<size_t>(y) * n + x) * 4];
            p[0] = Byte(t.grain);
            p[1] = Byte(t.paint);
            p[2] = Byte(t.white);
            p[3] = 255;
        }
    }
    return image;
}

}  // namespace surfaces
