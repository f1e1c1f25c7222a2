// Input: keys, mouse, touches, typed text and the car's driving actions.
//
// Input arrives as `InputEvent`s: the windowed build turns its SDL events into them, a test or
// an input script pushes them directly, and input sources (`InputSource`) are asked for theirs
// at the start of every frame. The `InputSystem` applies a frame's events in order in
// BeginFrame and from them computes that frame's state, so every component reads the same
// answers during one frame:
//
//   keys and mouse buttons   held, pressed this frame (down), released this frame (up)
//   mouse                    position in pixels, origin at the bottom left of the screen;
//                            movement and wheel of this frame as axes
//   touches                  one per finger, in the order they touched: Began in the frame
//                            the finger lands, Moved / Stationary while it stays, Ended or
//                            Canceled in the frame it lifts (gone the frame after). On a
//                            screen without touch a left-button mouse drag that starts off
//                            the UI can stand for a finger (SetMouseDragAsTouch), so code
//                            that reads touches (a camera orbited by a finger) works with
//                            the mouse too
//   typed text               the characters typed this frame
//   driving actions          held from the arrow keys and WASD, from on-screen controls and
//                            from scripts; `Input::GetDriveInput()` folds them into throttle,
//                            steering and brake
//
// `Input` is the static facade over the running engine's InputSystem.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DriveInput.h"
#include "engine/Math.h"
#include "engine/Subsystem.h"

namespace engine {

enum class KeyCode {
    None,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Delete,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow,
    DownArrow,
    RightArrow,
    LeftArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
};
inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::RightAlt) + 1;

/// The member's name ("A", "Alpha1", "LeftAlt", ...).
[[nodiscard]] const char* KeyCodeName(KeyCode key) noexcept;
/// The key of that name, in any letter case; a single digit names its Alpha key.
[[nodiscard]] std::optional<KeyCode> ParseKeyCode(std::string_view name) noexcept;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// "Began", "Moved", "Stationary", "Ended" or "Canceled".
[[nodiscard]] const char* TouchPhaseName(TouchPhase phase) noexcept;

/// One finger on the screen, as seen in this frame.
struct Touch {
    int fingerId = 0;
    /// Pixels, origin at the bottom left.
    Vector2 position;
    /// Pixels moved since the last frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

/// What the player asks of the car. `Reverse` is the back key: the car controller decides
/// whether it brakes a car still rolling forward or backs it up.
enum class DriveAction { Throttle, Reverse, Left, Right, Handbrake };
inline constexpr int kDriveActionCount = 5;

/// "Throttle", "Reverse", "Left", "Right" or "Handbrake".
[[nodiscard]] const char* DriveActionName(DriveAction action) noexcept;
/// The action of that name, in any letter case.
[[nodiscard]] std::optional<DriveAction> ParseDriveAction(std::string_view name) noexcept;

/// Mouse buttons: 0 left, 1 right, 2 middle.
inline constexpr int kMouseButtonCount = 3;

struct InputEvent {
    enum class Type {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseButtonDown,
        MouseButtonUp,
        MouseWheel,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        Text,
        ActionDown,
        ActionUp,
    };

    Type type = Type::KeyDown;
    KeyCode key = KeyCode::None;
    /// Mouse button (0 left, 1 right, 2 middle) or finger id.
    int index = 0;
    /// Pixels, origin at the bottom left (mouse and touches).
    Vector2 position;
    /// Wheel notches, up positive.
    float wheel = 0.0f;
    DriveAction action = DriveAction::Throttle;
    /// Typed UTF-8 text.
    std::string text;

    [[nodiscard]] static InputEvent Key(KeyCode key, bool down);
    [[nodiscard]] static InputEvent MouseMove(Vector2 position);
    /// A mouse button pressed or released where the mouse is (`position`).
    [[nodiscard]] static InputEvent MouseButton(int button, bool down, Vector2 position);
    [[nodiscard]] static InputEvent MouseWheel(float notches);
    [[nodiscard]] static InputEvent TouchDown(int fingerId, Vector2 position);
    [[nodiscard]] static InputEvent TouchMove(int fingerId, Vector2 position);
    [[nodiscard]] static InputEvent TouchUp(int fingerId, Vector2 position);
    [[nodiscard]] static InputEvent TouchCancel(int fingerId);
    [[nodiscard]] static InputEvent TypedText(std::string utf8);
    [[nodiscard]] static InputEvent Action(DriveAction action, bool down);
};

class InputSystem;

/// Something that feeds input each frame: the window's event pump, an input script.
class InputSource {
  public:
    virtual ~InputSource() = default;
    /// Called at the start of each frame's input step with the frame's game time (seconds);
    /// pushes this frame's events into `input`.
    virtual void Poll(double time, InputSystem& input) = 0;
};

class InputSystem final : public Subsystem {
  public:
    InputSystem();

    /// Queues an event for the next frame's input step.
    void Push(InputEvent event) { queued_.push_back(std::move(event)); }
    /// Asks `source` for events at the start of every frame, after those added before it.
    void AddSource(InputSource& source) { sources_.push_back(&source); }
    void RemoveSource(InputSource& source);

    /// The frame's input step: polls the sources, applies the queued events in order and
    /// computes this frame's state. It runs first in every frame.
    void BeginFrame() override;

    /// The events applied in this frame, in order (the UI reads pointer presses from them).
    [[nodiscard]] const std::vector<InputEvent>& frameEvents() const { return frame_; }

    [[nodiscard]] bool GetKey(KeyCode key) const { return held_[Index(key)]; }
    [[nodiscard]] bool GetKeyDown(KeyCode key) const { return down_[Index(key)]; }
    [[nodiscard]] bool GetKeyUp(KeyCode key) const { return up_[Index(key)]; }

    [[nodiscard]] bool GetMouseButton(int button) const;
    [[nodiscard]] bool GetMouseButtonDown(int button) const;
    [[nodiscard]] bool GetMouseButtonUp(int button) const;
    [[nodiscard]] Vector2 mousePosition() const { return mousePosition_; }
    /// Pixels the mouse moved this frame.
    [[nodiscard]] Vector2 mouseDelta() const { return mouseDelta_; }
    /// Wheel notches turned this frame, up positive.
    [[nodiscard]] float mouseWheel() const { return wheel_; }

    /// "Mouse X" and "Mouse Y": the mouse movement of this frame in pixels times 0.1;
    /// "Mouse ScrollWheel": the wheel notches of this frame times 0.1; "Horizontal" and
    /// "Vertical": -1, 0 or 1 from the arrow keys and WASD (and the steering and throttle
    /// actions). Any other name logs an error once and reads 0.
    [[nodiscard]] float GetAxis(std::string_view name) const;

    [[nodiscard]] int touchCount() const { return static_cast<int>(touches_.size()); }
    /// The touch at `index` (0 to touchCount() - 1) in the order the fingers landed.
    [[nodiscard]] const Touch& GetTouch(int index) const { return touches_.at(index).touch; }

    /// The text typed this frame (UTF-8).
    [[nodiscard]] const std::string& inputString() const { return inputString_; }

    /// The finger id of the touch the mouse stands in for; real fingers have ids from 0.
    static constexpr int kMouseTouchId = -1;
    /// Lets a left-button mouse drag stand for a finger, for a screen without touch (the window
    /// switches this on): a press made while no finger is down and not on the UI (see
    /// SetUiHitTest) begins a touch (`kMouseTouchId`) that moves with the mouse and ends when
    /// the button is released. A finger that lands cancels it, so a real touch is never
    /// mixed with it; switching this off cancels it too. Presses on the UI stay the mouse's
    /// alone, so buttons and the driving controls get no touch besides. Off by default.
    void SetMouseDragAsTouch(bool enabled);
    [[nodiscard]] bool mouseDragAsTouch() const { return mouseDragAsTouch_; }
    /// Whether a press at a screen point (pixels, origin bottom left) lands on the UI; the
    /// engine sets it to the UI's hit test. Unset: nothing is UI.
    void SetUiHitTest(std::function<bool(Vector2)> hitTest) { uiHitTest_ = std::move(hitTest); }

    /// Holds or lets go of a driving action now, from an on-screen control or a script. Each
    /// hold needs its own release; a release with no hold is ignored.
    void HoldAction(DriveAction action, bool held);
    /// Held from any source: its keys (unless text is being typed), on-screen controls or
    /// scripts.
    [[nodiscard]] bool GetAction(DriveAction action) const;
    /// While a text field takes the typed text, the keys type and do not drive; the UI sets
    /// this every frame.
    void SetTextEntry(bool active) { textEntry_ = active; }
    [[nodiscard]] bool textEntry() const { return textEntry_; }
    [[nodiscard]] DriveInput GetDriveInput() const;

    /// Lets go of everything held (keys, buttons, touches, actions), pressed ones still queued
    /// included, as when the window loses focus; the releases show as up edges and Canceled
    /// touches in the next frame (the driving actions let go at once).
    void ReleaseAll();

    /// Pixels per axis unit of "Mouse X" / "Mouse Y" is 1 / kMouseAxisScale.
    static constexpr float kMouseAxisScale = 0.1f;
    static constexpr float kWheelAxisScale = 0.1f;

  private:
    struct TouchState {
        Touch touch;
        Vector2 lastFramePosition;
        bool began = false;
        bool moved = false;
        bool ended = false;
        bool canceled = false;
    };

    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
    void Apply(const InputEvent& event);
    TouchState* FindTouch(int fingerId);
    // The touch the mouse stands in for: begun by a left press, moved with the mouse, ended.
    void BeginMouseTouch();
    void MoveMouseTouch();
    void EndMouseTouch();

    std::vector<InputSource*> sources_;
    std::vector<InputEvent> queued_;
    std::vector<InputEvent> frame_;

    std::bitset<kKeyCodeCount> held_;
    std::bitset<kKeyCodeCount> down_;
    std::bitset<kKeyCodeCount> up_;
    std::bitset<kMouseButtonCount> buttonHeld_;
    std::bitset<kMouseButtonCount> buttonDown_;
    std::bitset<kMouseButtonCount> buttonUp_;
    Vector2 mousePosition_;
    Vector2 mouseDelta_;
    float wheel_ = 0.0f;
    std::vector<TouchState> touches_;
    std::string inputString_;
    std::array<int, kDriveActionCount> actionHolds_{};
    bool textEntry_ = false;
    bool mouseDragAsTouch_ = false;
    std::function<bool(Vector2)> uiHitTest_;
    mutable std::vector<std::string> unknownAxes_;  // each logged once
};

/// The running engine's input, read the same way by every component.
class Input {
  public:
    [[nodiscard]] static bool GetKey(KeyCode key);
    [[nodiscard]] static bool GetKeyDown(KeyCode key);
    [[nodiscard]] static bool GetKeyUp(KeyCode key);
    [[nodiscard]] static bool GetMouseButton(int button);
    [[nodiscard]] static bool GetMouseButtonDown(int button);
    [[nodiscard]] static bool GetMouseButtonUp(int button);
    /// Pixels, origin at the bottom left of the screen.
    [[nodiscard]] static Vector2 mousePosition();
    /// See InputSystem::GetAxis.
    [[nodiscard]] static float GetAxis(std::string_view name);
    [[nodiscard]] static int touchCount();
    [[nodiscard]] static Touch GetTouch(int index);
    [[nodiscard]] static std::string inputString();
    [[nodiscard]] static bool GetAction(DriveAction action);
    [[nodiscard]] static DriveInput GetDriveInput();
};

}  // namespace engine
