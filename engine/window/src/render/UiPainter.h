// UiPainter: draws the UI tree's root canvases over the 3D view, in their draw order, through
// Dear ImGui draw lists (ImGui only builds the triangles and the font atlas: the tree, the
// layout, hit testing and clicks are ours). What it draws of each graphic:
//
//   Image      its rectangle in its colour, or its sprite tinted by the colour
//   Text       its text in the shipped font at its size, wrapped to its rectangle's width and
//              placed by its alignment
//   controls   the graphic on a control's own object is tinted: darker while a pointer holds
//              it, a little darker under the mouse, faded when it is not interactable
//   InputField the caret after its text while it is focused (blinking)
//   UiStyle    on a root canvas: rounded controls with a shadow, held ones sunk, and what the
//              canvas shows after its first frame fading in and out (engine/ui/UiStyle.h)
//
// Labels show the icons of the icon font (render/Icons.h) by their code points.
//
// Overlays that must cover everything (house ads, the simulated networks' ads) are canvases of
// a high sorting order: they are drawn last. Sprite textures are uploaded once and kept while
// the texture lives; one the GPU cannot take (too large, or fewer bytes than its size needs)
// draws as its image's colour. Needs a current GL context for its whole life.
#pragma once

#include <filesystem>
#include <memory>

namespace engine {
class Engine;
}

namespace engine::render {

class UiPainter {
  public:
    /// Bakes the font at `fontFile` (ImGui's own font, with a warning, when it cannot be read
    /// or is no font) and the icons of `iconFontFile` into it (none, with a warning, when that
    /// cannot be read).
    UiPainter(const std::filesystem::path& fontFile, const std::filesystem::path& iconFontFile);
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;
    ~UiPainter();

    /// Draws every active root canvas of the engine over a `width` x `height` pixel screen.
    /// `seconds` is the time the caret blinks by.
    void Draw(Engine& engine, int width, int height, double seconds);
    /// Whether what the canvases show covers the whole `width` x `height` screen in opaque
    /// colour (a root canvas's own colour, or a plain image on one of its children, faded in),
    /// so the world under it need not be drawn.
    [[nodiscard]] bool HidesWorld(Engine& engine, int width, int height);
    /// Whether the icons were baked.
    [[nodiscard]] bool hasIcons() const;
    /// Sprite textures held on the GPU.
    [[nodiscard]] int textureCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
