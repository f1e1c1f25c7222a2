// SdlInput: the window's event pump, an InputSource. Each frame it takes SDL's queued events
// and turns them into the engine's InputEvents:
//
//   keys              scancodes mapped to KeyCode (key repeats are not presses)
//   mouse             moves, buttons and wheel, in drawable pixels with the origin at the bottom
//                     left (SDL's window points scaled for HiDPI, y flipped)
//   touches           SDL finger events; their coordinates, fractions of the window, scaled to
//                     it; each finger gets the smallest free id. SDL's mouse made from touches
//                     (and touches from the mouse) are ignored, so a touch presses once
//   typed text        SDL text input, switched on only while an input field is focused
//   window            closing it quits the application; losing the focus lets go of
//                     everything held; a new size is reported through `onResize`
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Input.h"

namespace engine {
class Engine;
}

namespace engine::render {

/// The window's size in SDL's points and in drawable pixels.
struct WindowGeometry {
    int pointsWidth = 1;
    int pointsHeight = 1;
    int pixelsWidth = 1;
    int pixelsHeight = 1;
};

class SdlInput final : public InputSource {
  public:
    SdlInput(Engine& engine, const WindowGeometry& geometry, std::uint32_t windowId)
        : engine_(engine), geometry_(geometry), windowId_(windowId) {}
    ~SdlInput() override;

    void Poll(double time, InputSystem& input) override;

    /// Called when the window changed its size, before the events that follow.
    std::function<void()> onResize;

  private:
    int FingerId(std::int64_t touch, std::int64_t finger, bool add);
    void ReleaseFinger(std::int64_t touch, std::int64_t finger);
    [[nodiscard]] Vector2 FromPoints(float x, float y) const;
    [[nodiscard]] Vector2 FromFraction(float x, float y) const;

    struct Finger {
        std::int64_t touch;
        std::int64_t finger;
        int id;
    };

    Engine& engine_;
    const WindowGeometry& geometry_;
    std::uint32_t windowId_;
    std::vector<Finger> fingers_;
    bool textInput_ = false;
};

/// The KeyCode of an SDL scancode, or KeyCode::None.
[[nodiscard]] KeyCode KeyFromScancode(int scancode) noexcept;

}  // namespace engine::render
