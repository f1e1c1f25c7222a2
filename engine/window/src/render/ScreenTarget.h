// ScreenTarget: a colour texture with a depth buffer the size of the screen, for a frame's
// world to be drawn into and then drawn back onto the screen by one triangle that covers it
// (kScreenTriangleVertexShader, drawn with three vertices from an empty vertex array).
// Needs a current GL context whenever it is resized, bound or destroyed.
#pragma once

namespace engine::render {

/// The vertex shader of one triangle over the whole screen, its corners from gl_VertexID.
extern const char* const kScreenTriangleVertexShader;

class ScreenTarget {
  public:
    /// How the colour texture is sampled: the nearest pixel, or between pixels.
    enum class Sampling { Nearest, Linear };

    explicit ScreenTarget(Sampling sampling) : sampling_(sampling) {}
    ScreenTarget(const ScreenTarget&) = delete;
    ScreenTarget& operator=(const ScreenTarget&) = delete;
    ~ScreenTarget();

    /// Makes the target `width` x `height` pixels (kept while the size stays the same) and
    /// binds it; false, with nothing bound, when the display cannot give such a framebuffer.
    bool Bind(int width, int height);

    [[nodiscard]] unsigned texture() const { return texture_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

  private:
    Sampling sampling_;
    unsigned texture_ = 0;
    unsigned depth_ = 0;
    unsigned framebuffer_ = 0;
    bool complete_ = false;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine::render
