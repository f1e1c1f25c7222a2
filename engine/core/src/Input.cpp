/*
 * Turns queued input events into per-frame state for keys, mouse, touches, typed text and drive
 * actions. BeginFrame ends the previous frame's edges, polls the sources, applies the queued
 * events in order and then settles the touch phases. Held keys and buttons last across frames,
 * while down and up edges, mouse delta, wheel and text last for one. A mouse drag can stand in for
 * a finger by way of the same touch list. The static Input functions forward to the current
 * engine's system and read as idle when there is no engine.
 */
#include "engine/Input.h"

#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

namespace {

// Indexed by KeyCode value, so the order must match the enum. ParseKeyCode also casts an index in
// this table back to a KeyCode.
constexpr std::array<const char*, kKeyCodeCount> kKeyNames = {
    "None",       "Backspace",   "Tab",
    "Return",     "Escape",      "Space",
    "Delete",     "Alpha0",      "Alpha1",
    "Alpha2",     "Alpha3",      "Alpha4",
    "Alpha5",     "Alpha6",      "Alpha7",
    "Alpha8",     "Alpha9",      "A",
    "B",          "C",           "D",
    "E",          "F",           "G",
    "H",          "I",           "J",
    "K",          "L",           "M",
    "N",          "O",           "P",
    "Q",          "R",           "S",
    "T",          "U",           "V",
    "W",          "X",           "Y",
    "Z",          "UpArrow",     "DownArrow",
    "RightArrow", "LeftArrow",   "LeftShift",
    "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt",
};

// Indexed by DriveAction, in the same order as kActionKeys below; the parser casts the index back
// to the action.
constexpr std::array<const char*, kDriveActionCount> kActionNames = {
    "Throttle", "Reverse", "Left", "Right", "Handbrake",
};

// The casts matter because std::tolower is undefined for negative values other than EOF, which a
// plain char can hold for non-ASCII bytes.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The keys that drive each action, two per action.
constexpr std::array<std::array<KeyCode, 2>, kDriveActionCount> kActionKeys = {{
    {KeyCode::W, KeyCode::UpArrow},
    {KeyCode::S, KeyCode::DownArrow},
    {KeyCode::A, KeyCode::LeftArrow},
    {KeyCode::D, KeyCode::RightArrow},
    {KeyCode::Space, KeyCode::None},
}};

}  // namespace

// A value outside the table, such as one cast from an arbitrary integer, reads as "None".
const char* KeyCodeName(KeyCode key) noexcept {
    const auto i = static_cast<size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : "None";
}

// A single digit is shorthand for a number key: "7" and "alpha7" both give Alpha7. The arithmetic
// relies on the ten Alpha codes being consecutive.
std::optional<KeyCode> ParseKeyCode(std::string_view name) noexcept {
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    }
    // Starts at 1 to skip the "None" entry, so the text "None" yields nullopt like an unknown
    // name.
    for (size_t i = 1; i < kKeyNames.size(); ++i) {
        if (EqualsIgnoreCase(name, kKeyNames[i])) return static_cast<KeyCode>(i);
    }
    return std::nullopt;
}

const char* TouchPhaseName(TouchPhase phase) noexcept {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    // Reached only when the value matches none of the cases above.
    return "Began";
}

const char* DriveActionName(DriveAction action) noexcept {
    const auto i = static_cast<size_t>(action);
    return i < kActionNames.size() ? kActionNames[i] : "Throttle";
}

std::optional<DriveAction> ParseDriveAction(std::string_view name) noexcept {
    for (size_t i = 0; i < kActionNames.size(); ++i) {
        if (EqualsIgnoreCase(name, kActionNames[i])) return static_cast<DriveAction>(i);
    }
    return std::nullopt;
}

// Events.

InputEvent InputEvent::Key(KeyCode key, bool down) {
    InputEvent e;
    e.type = down ? Type::KeyDown : Type::KeyUp;
    e.key = key;
    return e;
}
InputEvent InputEvent::MouseMove(Vector2 position) {
    InputEvent e;
    e.type = Type::MouseMove;
    e.position = position;
    return e;
}
InputEvent InputEvent::MouseButton(int button, bool down, Vector2 position) {
    InputEvent e;
    e.type = down ? Type::MouseButtonDown : Type::MouseButtonUp;
    e.index = button;
    e.position = position;
    return e;
}
InputEvent InputEvent::MouseWheel(float notches) {
    InputEvent e;
    e.type = Type::MouseWheel;
    e.wheel = notches;
    return e;
}
InputEvent InputEvent::TouchDown(int fingerId, Vector2 position) {
    InputEvent e;
    e.type = Type::TouchDown;
    e.index = fingerId;
    e.position = position;
    return e;
}
InputEvent InputEvent::TouchMove(int fingerId, Vector2 position) {
    // Borrows TouchDown to fill in the finger and position, then replaces the type.
    InputEvent e = TouchDown(fingerId, position);
    e.type = Type::TouchMove;
    return e;
}
InputEvent InputEvent::TouchUp(int fingerId, Vector2 position) {
    InputEvent e = TouchDown(fingerId, position);
    e.type = Type::TouchUp;
    return e;
}
// Carries no position, since Apply leaves a canceled touch where it last was.
InputEvent InputEvent::TouchCancel(int fingerId) {
    InputEvent e;
    e.type = Type::TouchCancel;
    e.index = fingerId;
    return e;
}
InputEvent InputEvent::TypedText(std::string utf8) {
    InputEvent e;
    e.type = Type::Text;
    e.text = std::move(utf8);
    return e;
}
InputEvent InputEvent::Action(DriveAction action, bool down) {
    InputEvent e;
    e.type = down ? Type::ActionDown : Type::ActionUp;
    e.action = action;
    return e;
}

// The system.

InputSystem::InputSystem() {
    // The event lists keep their capacity, so a frame with no input allocates nothing.
    queued_.reserve(16);
    frame_.reserve(16);
}

// The list holds plain pointers, so this only forgets the source and destroys nothing. A source
// that is not in the list is ignored.
void InputSystem::RemoveSource(InputSource& source) {
    std::erase(sources_, &source);
}

// Finds only live touches. A finger that lifts and lands again within one frame therefore gets a
// second entry, while the ended one stays until the next BeginFrame. The pointer goes into
// touches_, so do not keep it across a push_back.
InputSystem::TouchState* InputSystem::FindTouch(int fingerId) {
    for (TouchState& t : touches_) {
        if (t.touch.fingerId == fingerId && !t.ended && !t.canceled) return &t;
    }
    return nullptr;
}

void InputSystem::BeginFrame() {
    // Last frame's edges end; lifted fingers go.
    std::erase_if(touches_, [](const TouchState& t) { return t.ended || t.canceled; });
    down_.reset();
    up_.reset();
    buttonDown_.reset();
    buttonUp_.reset();
    mouseDelta_ = {};
    wheel_ = 0.0f;
    inputString_.clear();
    // Surviving touches take their current position as the base from which this frame's
    // deltaPosition is measured.
    for (TouchState& t : touches_) {
        t.lastFramePosition = t.touch.position;
        t.began = t.moved = false;
    }

    const double time = Time::time();
    // Uses an index and rereads size() each round, so a list that grows during a Poll does not
    // invalidate the loop. Polling comes before the swap below, so events pushed here count in
    // this same frame.
    for (size_t i = 0; i < sources_.size(); ++i)
        sources_[i]->Poll(time, *this);

    frame_.clear();
    // The swap leaves the emptied list to collect new events while this one is being iterated, and
    // both buffers keep their capacity.
    std::swap(frame_, queued_);
    for (const InputEvent& e : frame_)
        Apply(e);

    // Phases are settled after all events are applied, with the final states winning. A finger
    // that lands and lifts within one frame reports Ended, without a Began, and is removed at the
    // next BeginFrame.
    for (TouchState& t : touches_) {
        if (t.canceled) {
            t.touch.phase = TouchPhase::Canceled;
        } else if (t.ended) {
            t.touch.phase = TouchPhase::Ended;
        } else if (t.began) {
            t.touch.phase = TouchPhase::Began;
        } else if (t.moved) {
            t.touch.phase = TouchPhase::Moved;
        } else {
            t.touch.phase = TouchPhase::Stationary;
        }
        // A touch that began this frame reports no delta, even if it moved after landing.
        t.touch.deltaPosition = t.began ? Vector2{} : t.touch.position - t.lastFramePosition;
    }
}

void InputSystem::Apply(const InputEvent& e) {
    using Type = InputEvent::Type;
    switch (e.type) {
        case Type::KeyDown:
            if (e.key == KeyCode::None || held_[Index(e.key)]) break;  // repeats make no edge
            held_[Index(e.key)] = true;
            down_[Index(e.key)] = true;
            break;
        case Type::KeyUp:
            // A release without a held key makes no edge. A press and release within one frame set
            // both edges and leave the key not held, so a quick tap is still seen.
            if (e.key == KeyCode::None || !held_[Index(e.key)]) break;
            held_[Index(e.key)] = false;
            up_[Index(e.key)] = true;
            break;
        case Type::MouseMove:
            // Moves add up over the frame: x going from 10 to 14 and then to 11 gives 4 - 3 = 1.
            mouseDelta_ = mouseDelta_ + (e.position - mousePosition_);
            mousePosition_ = e.position;
            MoveMouseTouch();
            break;
        case Type::MouseButtonDown:
        case Type::MouseButtonUp: {
            // Button events carry a position, which is applied first so that a mouse touch begins
            // or ends where the button changed. This happens even for a button index that is
            // rejected just below.
            mouseDelta_ = mouseDelta_ + (e.position - mousePosition_);
            mousePosition_ = e.position;
            MoveMouseTouch();
            if (e.index < 0 || e.index >= kMouseButtonCount) break;
            const auto b = static_cast<size_t>(e.index);
            const bool down = e.type == Type::MouseButtonDown;
            // A repeated press or release makes no edge and does not begin or end a mouse touch
            // again.
            if (buttonHeld_[b] == down) break;
            buttonHeld_[b] = down;
            (down ? buttonDown_ : buttonUp_)[b] = true;
            // Only button 0 acts as a finger.
            if (b == 0) {
                if (down) {
                    BeginMouseTouch();
                } else {
                    EndMouseTouch();
                }
            }
            break;
        }
        case Type::MouseWheel:
            wheel_ += e.wheel;
            break;
        case Type::TouchDown:
            // A real finger takes over from a mouse drag. The mouse touch is marked rather than
            // erased, so it is still reported as Canceled for this frame.
            if (e.index != kMouseTouchId) {
                if (TouchState* mouse = FindTouch(kMouseTouchId)) mouse->canceled = true;
            }
            if (TouchState* t = FindTouch(e.index)) {
                t->touch.position = e.position;  // a repeated landing reads as a move
                t->moved = true;
            } else {
                TouchState s;
                s.touch.fingerId = e.index;
                s.touch.position = e.position;
                s.lastFramePosition = e.position;
                s.began = true;
                touches_.push_back(s);
            }
            break;
        case Type::TouchMove:
            if (TouchState* t = FindTouch(e.index)) {
                // Once set, moved stays set for the frame, even if a later event brings the finger
                // back. An event at the unchanged position does not set it, so such a touch can
                // still read as Stationary.
                t->moved = t->moved || !(e.position == t->touch.position);
                t->touch.position = e.position;
            }
            break;
        case Type::TouchUp:
            if (TouchState* t = FindTouch(e.index)) {
                t->touch.position = e.position;
                t->ended = true;
            }
            break;
        case Type::TouchCancel:
            if (TouchState* t = FindTouch(e.index)) t->canceled = true;
            break;
        case Type::Text:
            inputString_ += e.text;
            break;
        case Type::ActionDown:
            HoldAction(e.action, true);
            break;
        case Type::ActionUp:
            HoldAction(e.action, false);
            break;
    }
}

void InputSystem::SetMouseDragAsTouch(bool enabled) {
    mouseDragAsTouch_ = enabled;
    // A drag under way when switched off lifts as a canceled touch in the next frame.
    if (!enabled && FindTouch(kMouseTouchId)) Push(InputEvent::TouchCancel(kMouseTouchId));
}

void InputSystem::BeginMouseTouch() {
    if (!mouseDragAsTouch_) return;
    const bool fingerDown = std::any_of(touches_.begin(), touches_.end(), [](const TouchState& t) {
        return !t.ended && !t.canceled;
    });
    // A drag becomes a touch only if no finger is live and the UI hit test, when one is set, does
    // not claim the point. The decision is made once, at the press: after a refusal MoveMouseTouch
    // and EndMouseTouch find no touch and do nothing until the next press.
    if (fingerDown || (uiHitTest_ && uiHitTest_(mousePosition_))) return;
    TouchState s;
    s.touch.fingerId = kMouseTouchId;
    s.touch.position = mousePosition_;
    s.lastFramePosition = mousePosition_;
    s.began = true;
    touches_.push_back(s);
}

void InputSystem::MoveMouseTouch() {
    if (TouchState* t = FindTouch(kMouseTouchId)) {
        t->moved = t->moved || !(mousePosition_ == t->touch.position);
        t->touch.position = mousePosition_;
    }
}

void InputSystem::EndMouseTouch() {
    if (TouchState* t = FindTouch(kMouseTouchId)) t->ended = true;
}

// The range check comes before the index, so an unknown button reads as not pressed. The two edge
// queries below do the same.
bool InputSystem::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtonCount && buttonHeld_[static_cast<size_t>(button)];
}
bool InputSystem::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtonCount && buttonDown_[static_cast<size_t>(button)];
}
bool InputSystem::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtonCount && buttonUp_[static_cast<size_t>(button)];
}

float InputSystem::GetAxis(std::string_view name) const {
    // Opposite actions held together cancel out to 0.
    auto both = [&](DriveAction plus, DriveAction minus) {
        return (GetAction(plus) ? 1.0f : 0.0f) - (GetAction(minus) ? 1.0f : 0.0f);
    };
    if (name == "Mouse X") return mouseDelta_.x * kMouseAxisScale;
    if (name == "Mouse Y") return mouseDelta_.y * kMouseAxisScale;
    if (name == "Mouse ScrollWheel") return wheel_ * kWheelAxisScale;
    if (name == "Horizontal") return both(DriveAction::Right, DriveAction::Left);
    if (name == "Vertical") return both(DriveAction::Throttle, DriveAction::Reverse);
    // Remembers each unknown name so that code reading the axis every frame logs the error once
    // instead of flooding the log.
    if (std::find(unknownAxes_.begin(), unknownAxes_.end(), name) == unknownAxes_.end()) {
        unknownAxes_.emplace_back(name);
        Log::Error("Input axis \"" + std::string(name) + "\" is not set up; it reads 0");
    }
    return 0.0f;
}

// Counts holds instead of keeping a flag, so an action pressed by two holders stays on until both
// let go. The floor at 0 keeps a stray release from swallowing the next press.
void InputSystem::HoldAction(DriveAction action, bool held) {
    int& holds = actionHolds_[static_cast<size_t>(action)];
    holds = held ? holds + 1 : std::max(0, holds - 1);
}

bool InputSystem::GetAction(DriveAction action) const {
    const auto i = static_cast<size_t>(action);
    if (actionHolds_[i] > 0) return true;
    // During text entry the keys stop driving actions, so typing a "w" does not open the throttle.
    // Holds made through action events were checked above and still count.
    if (textEntry_) return false;
    for (KeyCode key : kActionKeys[i]) {
        if (key != KeyCode::None && held_[Index(key)]) return true;
    }
    return false;
}

// Throttle and steering range from -1 to 1 and brake is 0 or 1. Because the values come from
// GetAction, text entry mutes the keys here too.
DriveInput InputSystem::GetDriveInput() const {
    auto value = [&](DriveAction a) { return GetAction(a) ? 1.0f : 0.0f; };
    DriveInput d;
    d.throttle = value(DriveAction::Throttle) - value(DriveAction::Reverse);
    d.steering = value(DriveAction::Right) - value(DriveAction::Left);
    d.brake = value(DriveAction::Handbrake);
    return d;
}

// Lets go of everything by queueing release events, so that keys and buttons get ordinary up edges
// when the queue is applied. Called from within a source's Poll, that is later in the same
// BeginFrame. Only the action holds already counted are dropped at once.
void InputSystem::ReleaseAll() {
    // What is held once the events already queued are applied: a source may have pushed a
    // press earlier in this very poll (a key, then the focus lost, in one batch of events).
    using Type = InputEvent::Type;
    std::bitset<kKeyCodeCount> keys = held_;
    std::bitset<kMouseButtonCount> buttons = buttonHeld_;
    Vector2 mouse = mousePosition_;
    std::vector<int> fingers;
    for (const TouchState& t : touches_) {
        if (!t.ended && !t.canceled) fingers.push_back(t.touch.fingerId);
    }
    std::array<int, kDriveActionCount> actionDowns{};
    // Replays the queue onto the local copies, leaving the live state alone. A key pressed and
    // released within the queue ends up not held and gets no extra release.
    for (const InputEvent& e : queued_) {
        const bool down = e.type == Type::KeyDown || e.type == Type::MouseButtonDown ||
                          e.type == Type::TouchDown || e.type == Type::ActionDown;
        switch (e.type) {
            case Type::KeyDown:
            case Type::KeyUp:
                if (e.key != KeyCode::None) keys[Index(e.key)] = down;
                break;
            case Type::MouseMove:
                mouse = e.position;
                break;
            case Type::MouseButtonDown:
            case Type::MouseButtonUp:
                mouse = e.position;
                if (e.index >= 0 && e.index < kMouseButtonCount)
                    buttons[static_cast<size_t>(e.index)] = down;
                break;
            case Type::TouchDown:
                if (std::find(fingers.begin(), fingers.end(), e.index) == fingers.end())
                    fingers.push_back(e.index);
                break;
            case Type::TouchUp:
            case Type::TouchCancel:
                std::erase(fingers, e.index);
                break;
            case Type::ActionDown:
                // Only presses are counted. Releases already in the queue may make the ones added
                // below surplus, which is harmless because HoldAction stops at zero.
                ++actionDowns[static_cast<size_t>(e.action)];
                break;
            default:
                break;
        }
    }
    // Starts at 1 because index 0 is KeyCode::None, which Apply ignores.
    for (int k = 1; k < kKeyCodeCount; ++k) {
        if (keys[static_cast<size_t>(k)]) Push(InputEvent::Key(static_cast<KeyCode>(k), false));
    }
    for (int b = 0; b < kMouseButtonCount; ++b) {
        // Uses the last queued mouse position, so the release adds no movement of its own to the
        // mouse delta.
        if (buttons[static_cast<size_t>(b)]) Push(InputEvent::MouseButton(b, false, mouse));
    }
    for (const int finger : fingers)
        Push(InputEvent::TouchCancel(finger));
    // Clearing the counts does not touch presses still in the queue, which will raise them again.
    // Each of those therefore gets its own release behind it: two queued presses take the count to
    // 1 and 2, and the two releases bring it back to 1 and 0.
    actionHolds_.fill(0);
    for (size_t a = 0; a < actionDowns.size(); ++a) {
        for (int n = 0; n < actionDowns[a]; ++n)
            Push(InputEvent::Action(static_cast<DriveAction>(a), false));
    }
}

// Facade.

namespace {

// Looked up on every call, so the facade follows whichever engine is current. The result is null
// when there is none, and each function below must check for that.
const InputSystem* Current() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->input() : nullptr;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    const InputSystem* s = Current();
    return s && s->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    const InputSystem* s = Current();
    return s && s->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    const InputSystem* s = Current();
    return s && s->GetKeyUp(key);
}
bool Input::GetMouseButton(int button) {
    const InputSystem* s = Current();
    return s && s->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    const InputSystem* s = Current();
    return s && s->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    const InputSystem* s = Current();
    return s && s->GetMouseButtonUp(button);
}
Vector2 Input::mousePosition() {
    const InputSystem* s = Current();
    return s ? s->mousePosition() : Vector2{};
}
float Input::GetAxis(std::string_view name) {
    const InputSystem* s = Current();
    return s ? s->GetAxis(name) : 0.0f;
}
int Input::touchCount() {
    const InputSystem* s = Current();
    return s ? s->touchCount() : 0;
}
Touch Input::GetTouch(int index) {
    const InputSystem* s = Current();
    return s ? s->GetTouch(index) : Touch{};
}
// Returns a copy, so the caller's text survives BeginFrame clearing the system's own string.
std::string Input::inputString() {
    const InputSystem* s = Current();
    return s ? s->inputString() : std::string();
}
bool Input::GetAction(DriveAction action) {
    const InputSystem* s = Current();
    return s && s->GetAction(action);
}
// Without an engine this is a default DriveInput, so callers need no check of their own.
DriveInput Input::GetDriveInput() {
    const InputSystem* s = Current();
    return s ? s->GetDriveInput() : DriveInput{};
}

}  // namespace engine
