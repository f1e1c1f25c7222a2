/*
 * Drains SDL's event queue once per Poll and pushes the matching engine events into the
 * InputSystem, in the order SDL queued them. Positions go through FromPoints for the mouse and
 * FromFraction for touches, and both end in drawable pixels counted from the bottom left. The list
 * of fingers carries over between polls, so a touch keeps its id from down to up. Quit requests
 * and size changes go to the application and to onResize instead.
 */
#include "render/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine::render {

// Letters and the digits 1 to 9 are mapped by their distance from the first one: SDL_SCANCODE_C is
// 2 past A and gives KeyCode::A + 2. That needs KeyCode to list them consecutively in the same
// order. Scancodes name the key's place on the keyboard, not the character its layout prints.
KeyCode KeyFromScancode(int scancode) noexcept {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (scancode - SDL_SCANCODE_A));
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) +
                                    (scancode - SDL_SCANCODE_1));
    }
    switch (scancode) {
        // SDL puts 0 after 9, so it lies outside the run above.
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_DELETE:
            return KeyCode::Delete;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

namespace {

// SDL counts the middle button before the right one, so the index cannot be had by subtraction.
// Poll drops the buttons that give -1.
int MouseButtonIndex(std::uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

SdlInput::~SdlInput() {
    // Text input is SDL's global state, so what Poll switched on is switched off here.
    if (textInput_) SDL_StopTextInput();
}

// In an 800 x 600 point window with 1600 x 1200 pixels, the point (100, 50) becomes (200, 1100).
// Neither size in points may be 0, as both are divisors.
Vector2 SdlInput::FromPoints(float x, float y) const {
    const WindowGeometry& g = geometry_;
    const float sx = static_cast<float>(g.pixelsWidth) / static_cast<float>(g.pointsWidth);
    const float sy = static_cast<float>(g.pixelsHeight) / static_cast<float>(g.pointsHeight);
    return {x * sx, static_cast<float>(g.pixelsHeight) - y * sy};
}

// SDL's fractions count down from the top, hence 1 - y: in 1600 x 1200 pixels (0.25, 0.75) becomes
// (400, 300).
Vector2 SdlInput::FromFraction(float x, float y) const {
    const WindowGeometry& g = geometry_;
    return {x * static_cast<float>(g.pixelsWidth), (1.0f - y) * static_cast<float>(g.pixelsHeight)};
}

// A finger is known by its device and finger together. An unknown one gets an id only with `add`,
// otherwise the result is -1.
int SdlInput::FingerId(std::int64_t touch, std::int64_t finger, bool add) {
    for (const Finger& f : fingers_) {
        if (f.touch == touch && f.finger == finger) return f.id;
    }
    if (!add) return -1;
    int id = 0;
    // With 0 and 2 in use the next finger gets 1. The search ends at the latest at
    // fingers_.size(), since there are no more ids than fingers.
    while (
        std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
        ++id;
    fingers_.push_back({touch, finger, id});
    return id;
}

void SdlInput::ReleaseFinger(std::int64_t touch, std::int64_t finger) {
    std::erase_if(fingers_,
                  [&](const Finger& f) { return f.touch == touch && f.finger == finger; });
}

void SdlInput::Poll(double /*time*/, InputSystem& input) {
    // Text input only while a field takes it, so an on-screen keyboard shows only then.
    const bool wantText = engine_.ui().focusedField() != nullptr;
    // Calls SDL only when the wish changes, not on each frame.
    if (wantText != textInput_) {
        if (wantText) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
        textInput_ = wantText;
    }

    SDL_Event e;
    // Runs until the queue is empty, even after a quit request, so nothing is left over for the
    // next frame.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                engine_.application().Quit();
                break;
            case SDL_WINDOWEVENT:
                // Window events of other windows are skipped here; the other event kinds are not
                // checked for their window.
                if (e.window.windowID != windowId_) break;
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) engine_.application().Quit();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // The releases may never reach a window without focus, so everything is let go
                    // now. With the list cleared, a finger still down has no id: its later motion
                    // and up events are ignored until it touches again.
                    input.ReleaseAll();
                    fingers_.clear();
                }
                // geometry_ is a reference, so if the callback updates the geometry, the events
                // after this one are already converted with the new size.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && onResize) onResize();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                const KeyCode key = KeyFromScancode(e.key.keysym.scancode);
                // Keys without a KeyCode are dropped on press and release alike, so no release
                // arrives without its press.
                if (key != KeyCode::None) input.Push(InputEvent::Key(key, e.type == SDL_KEYDOWN));
                break;
            }
            case SDL_TEXTINPUT:
                input.Push(InputEvent::TypedText(e.text.text));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input.Push(InputEvent::MouseMove(
                    FromPoints(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const int button = MouseButtonIndex(e.button.button);
                if (button < 0) break;
                input.Push(InputEvent::MouseButton(
                    button, e.type == SDL_MOUSEBUTTONDOWN,
                    FromPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // The precise value keeps the fractions of a notch that touchpads and fine wheels
                // report.
                float notches = e.wheel.preciseY;
                // SDL negates the values when the system scrolls in the flipped direction;
                // negating again gives the sign the same meaning on both settings.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                // A purely sideways scroll has no vertical part and sends nothing.
                if (notches != 0.0f) input.Push(InputEvent::MouseWheel(notches));
                break;
            }
            case SDL_FINGERDOWN: {
                // Only a finger going down may create an id.
                const int id = FingerId(e.tfinger.touchId, e.tfinger.fingerId, true);
                input.Push(InputEvent::TouchDown(id, FromFraction(e.tfinger.x, e.tfinger.y)));
                break;
            }
            case SDL_FINGERMOTION: {
                const int id = FingerId(e.tfinger.touchId, e.tfinger.fingerId, false);
                // Negative for a finger whose press was not seen or was forgotten when the focus
                // was lost.
                if (id >= 0) {
                    input.Push(InputEvent::TouchMove(id, FromFraction(e.tfinger.x, e.tfinger.y)));
                }
                break;
            }
            case SDL_FINGERUP: {
                const int id = FingerId(e.tfinger.touchId, e.tfinger.fingerId, false);
                if (id >= 0) {
                    input.Push(InputEvent::TouchUp(id, FromFraction(e.tfinger.x, e.tfinger.y)));
                    // Comes after the push, once the id is no longer needed; from here the next
                    // finger down may take it.
                    ReleaseFinger(e.tfinger.touchId, e.tfinger.fingerId);
                }
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace engine::render
