// ShadowMap: the sun's depth picture that the world pass reads its shadows from, one pass a
// frame. The square it covers follows the camera's view in steps of whole texels, so shadow
// edges stay put while the camera moves instead of crawling.
#pragma once

#include "engine/Math.h"
#include "engine/render/Matrix.h"

namespace engine::render {

/// Where a sun shining along `rotation`'s forward sees the world from: a square of
/// 2 `halfSide` metres round `focus`, snapped to the texels of a `texels`-wide map, and depth
/// reaching `depth` metres either side of it. World to the light's clip space.
[[nodiscard]] Matrix4 SunViewProjection(Quaternion rotation, Vector3 focus, float halfSide,
                                        int texels, float depth);

/// The point the shadow square centres on for a camera at `position` looking along `forward`:
/// where its view meets the ground (y = 0) when that is within `reach` metres, else the point
/// `reach` / 2 ahead.
[[nodiscard]] Vector3 ShadowFocus(Vector3 position, Vector3 forward, float reach);

class ShadowMap {
  public:
    /// A depth texture `texels` a side and its framebuffer; check ready().
    explicit ShadowMap(int texels);
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    ~ShadowMap();

    [[nodiscard]] bool ready() const { return ready_; }
    [[nodiscard]] int texels() const { return texels_; }
    /// Binds the framebuffer and clears its depth; the caller draws the casters.
    void Begin() const;
    /// The depth texture, for sampling with comparison.
    [[nodiscard]] unsigned texture() const { return texture_; }

  private:
    int texels_;
    unsigned texture_ = 0;
    unsigned framebuffer_ = 0;
    bool ready_ = false;
};

}  // namespace engine::render
