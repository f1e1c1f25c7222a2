// PostAa: anti-aliasing as a pass over the finished picture, for displays that give no
// multisampling. The world is drawn into an offscreen colour target (Begin); Finish draws that
// target onto the window's framebuffer through FXAA: where the light changes sharply across a
// pixel, it is blended along the edge's direction with its neighbours, so a hard diagonal gets
// the in-between shades that multisampling would give it. The UI is drawn after, sharp.
// Needs a current GL context for its whole life.
#pragma once

#include "render/ScreenTarget.h"

namespace engine::render {

class PostAa {
  public:
    PostAa();
    PostAa(const PostAa&) = delete;
    PostAa& operator=(const PostAa&) = delete;
    ~PostAa();

    /// Binds the offscreen target of `width` x `height` pixels (with depth) for the frame;
    /// false (and nothing bound) when it cannot be made: the frame is then drawn directly.
    bool Begin(int width, int height);
    /// Draws the target onto framebuffer 0, smoothed, and leaves framebuffer 0 bound.
    void Finish();

  private:
    unsigned program_ = 0;
    int uTexel_ = -1;
    unsigned vao_ = 0;
    ScreenTarget target_{ScreenTarget::Sampling::Linear};  // sampled along an edge
    bool warned_ = false;
};

}  // namespace engine::render
