// GlRenderer: draws the world's mesh renderers with OpenGL 3.3 core, seen from the main camera
// and lit by the main light (Lambert and a hemispheric ambient). The scene's Environment
// (engine/Environment.h) adds a sky, the sun's shadow (one depth pass), surface textures and
// fog; without one the scene is drawn with flat colours on the camera's background.
//
// The shapes are made once, when the renderer is made (a tapered box once per taper), as unit
// meshes; each renderer is one draw of its shape's parts with a model matrix that places and
// sizes it. Materials are read at every frame, so a recolouring shows in the next frame. A
// world that stands still is drawn once and its picture copied in the frames after
// (render/WorldPicture.h), until anything it is drawn from changes.
// Needs a current GL context for its whole life.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/Color.h"

namespace engine {
class World;
}

namespace engine::render {

class GlRenderer {
  public:
    /// Surface textures are read from `textureFolder` (<surface>.png) when first drawn.
    explicit GlRenderer(std::filesystem::path textureFolder);
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer();

    /// False when the shaders did not build (the log says why); then Draw only clears.
    [[nodiscard]] bool ready() const;
    /// Clears the viewport (`width` x `height` pixels) to the main camera's background and
    /// draws the world from it; with no camera it clears to `fallback` and draws nothing.
    void Draw(const World& world, int width, int height, Color fallback);
    /// Only clears the viewport to `fallback`: the frame shows no world (a screen-filling
    /// panel covers it).
    void Clear(int width, int height, Color fallback);
    /// Draws issued by the last Draw of its view (the sky's among them).
    [[nodiscard]] int drawCount() const;
    /// Draws of the shadow map in use: of the last shadow pass, which frames where neither the
    /// sun's view nor a caster moved skip (they keep its map); 0 without shadows.
    [[nodiscard]] int shadowDrawCount() const;
    /// Frames whose world was copied from the picture of the still frames before.
    [[nodiscard]] long pictureCopies() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Compiles and links a vertex and a fragment shader; 0 (and a log line) on failure.
unsigned BuildProgram(const char* what, const char* vertexSource, const char* fragmentSource);

}  // namespace engine::render
