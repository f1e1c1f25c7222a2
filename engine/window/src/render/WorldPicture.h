// WorldPicture: the last still picture of the world, kept in a texture, so that a frame whose
// world is drawn just as the one before is copied in place of being drawn again (on a software
// rasteriser a frame's world costs many times the copy).
//
// What a picture shows is told by its key: numbers that the renderer gathers from what it would
// draw (the camera, the light, the environment, every shape's place and materials). Two keys
// match when they have the same length and each number lies within its slack of the other's.
// Once two frames in a row have matching keys (the world stands still) the world is drawn into
// the picture and the picture onto the screen; a moving world is drawn on the screen directly.
#pragma once

#include <vector>

#include "render/ScreenTarget.h"

namespace engine::render {

/// The numbers a frame's world is drawn from, each with the slack within which two frames show
/// the same picture.
struct PictureKey {
    std::vector<float> values;
    std::vector<float> slack;

    void Clear() {
        values.clear();
        slack.clear();
    }
    void Add(float value, float within) {
        values.push_back(value);
        slack.push_back(within);
    }
    [[nodiscard]] bool Matches(const PictureKey& other) const;
};

class WorldPicture {
  public:
    WorldPicture() = default;
    WorldPicture(const WorldPicture&) = delete;
    WorldPicture& operator=(const WorldPicture&) = delete;
    ~WorldPicture();

    /// Whether the kept picture is `width` x `height` pixels and drawn from a key matching `key`.
    [[nodiscard]] bool Shows(const PictureKey& key, int width, int height) const;
    /// Copies the kept picture into the bound draw framebuffer `target`.
    void CopyTo(unsigned target) const;
    /// Binds the picture's own framebuffer (`width` x `height` pixels, with depth) for the
    /// world to be drawn into; false (and nothing bound) when it cannot be made.
    bool Begin(int width, int height);
    /// What was drawn since Begin is the picture of `key`.
    void Finish(const PictureKey& key);
    /// Forgets the picture.
    void Drop() { kept_ = false; }
    /// Frames copied from a kept picture since the renderer was made.
    [[nodiscard]] long copies() const { return copies_; }
    void CountCopy() { ++copies_; }

  private:
    unsigned program_ = 0;
    unsigned vao_ = 0;
    ScreenTarget target_{ScreenTarget::Sampling::Nearest};  // copied pixel for pixel
    bool kept_ = false;
    PictureKey key_;
    long copies_ = 0;
};

}  // namespace engine::render
