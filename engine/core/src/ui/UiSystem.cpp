#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiStyle.h"

namespace engine::ui {

namespace {

void CollectGraphics(const Object& object, std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy()) return;
    // One graphic an object: what it draws fills its rectangle.
    if (Graphic* g = object.GetComponent<Graphic>(); g && g->enabled()) out.push_back(g);
    const Transform& t = object.transform();
    for (size_t i = 0; i < t.childCount(); ++i)
        CollectGraphics(t.GetChild(i).gameObject(), out);
}

// Lays out the active subtree of `object` in one pass (each rectangle from its parent's, canvas
// units), noting the raycast targets in draw order with their screen rectangles, cut to the
// scroll views they are in (`clip`, pixels).
void PlaceTargets(const Object& object, Rect parent, float scale,
                  std::vector<std::pair<Graphic*, Rect>>& out, Rect clip) {
    // An object being destroyed (a house ad that closed itself in its click) still exists
    // until the end of the frame, but a later press in that frame must not reach it.
    if (!object.activeInHierarchy() || object.beingDestroyed()) return;
    const RectTransform* rt = object.GetComponent<RectTransform>();
    const Rect r = rt ? rt->RectIn(parent) : parent;
    const Rect px(r.x * scale, r.y * scale, r.width * scale, r.height * scale);
    if (Graphic* g = object.GetComponent<Graphic>(); g && g->enabled() && g->raycastTarget()) {
        const Rect shown = Intersection(px, clip);
        if (shown.width > 0.0f && shown.height > 0.0f) out.emplace_back(g, shown);
    }
    const Transform& t = object.transform();
    // Only an object with children can be a view that clips them.
    if (t.childCount() > 0 && ScrollView::alive() > 0) {
        if (const auto* view = object.GetComponent<ScrollView>(); view && view->enabled()) {
            clip = Intersection(clip, px);
        }
    }
    for (size_t i = 0; i < t.childCount(); ++i)
        PlaceTargets(t.GetChild(i).gameObject(), r, scale, out, clip);
}

// Anywhere on the screen and far beyond it.
constexpr Rect kNoClip(-1e9f, -1e9f, 2e9f, 2e9f);

// The first enabled control on `object` or above it.
Selectable* ControlAbove(Object& object) {
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        if (Selectable* s = t->gameObject().GetComponent<Selectable>(); s && s->enabled()) return s;
    }
    return nullptr;
}

template <class Fn>
void Call(Selectable& control, const char* hook, Fn&& fn) {
    World::Guard(control, hook, std::forward<Fn>(fn));
}

}  // namespace

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<Canvas*> out;
    Canvases(out);
    return out;
}

void UiSystem::Canvases(std::vector<Canvas*>& out) const {
    out.clear();
    for (const auto& o : engine_.world().objects()) {
        if (o->beingDestroyed() || !o->activeInHierarchy()) continue;
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled() && c->isRootCanvas())
            out.push_back(c);
    }
    // Stable: among equal orders the canvas made earlier draws first, under the later one. An
    // insertion sort, as std::stable_sort takes a buffer from the heap, and canvases are few.
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        size_t j = i;
        for (; j > 0 && out[j - 1]->sortingOrder() > c->sortingOrder(); --j)
            out[j] = out[j - 1];
        out[j] = c;
    }
}

std::vector<Graphic*> UiSystem::Graphics(const Canvas& canvas) const {
    std::vector<Graphic*> out;
    CollectGraphics(canvas.gameObject(), out);
    return out;
}

Graphic* UiSystem::Raycast(Vector2 point) const {
    Canvases(canvases_);
    for (auto c = canvases_.rbegin(); c != canvases_.rend(); ++c) {
        const GraphicRaycaster* raycaster = (*c)->gameObject().GetComponent<GraphicRaycaster>();
        if (!raycaster || !raycaster->enabled()) continue;
        const Object& root = (*c)->gameObject();
        const float scale = (*c)->scaleFactor();
        const Application& app = engine_.application();
        const Rect screen(0, 0, static_cast<float>(app.screenWidth()) / scale,
                          static_cast<float>(app.screenHeight()) / scale);
        targets_.clear();
        const Transform& t = root.transform();
        if (Graphic* g = root.GetComponent<Graphic>(); g && g->enabled() && g->raycastTarget())
            targets_.emplace_back(g, ScreenRectOf(root));
        for (size_t i = 0; i < t.childCount(); ++i)
            PlaceTargets(t.GetChild(i).gameObject(), screen, scale, targets_, kNoClip);
        for (auto g = targets_.rbegin(); g != targets_.rend(); ++g) {
            if (g->second.Contains(point)) return g->first;
        }
    }
    return nullptr;
}

Selectable* UiSystem::ControlAt(Vector2 point) const {
    Graphic* hit = Raycast(point);
    if (!hit) return nullptr;
    Selectable* control = ControlAbove(hit->gameObject());
    return control && control->interactable() ? control : nullptr;
}

bool UiSystem::IsPressed(const Selectable& control) const {
    return std::any_of(presses_.begin(), presses_.end(),
                       [&](const Press& p) { return p.control.get() == &control; });
}

Object* UiSystem::FindClickable(std::string_view name) const {
    for (const auto& o : engine_.world().objects()) {
        if (o->beingDestroyed() || !o->activeInHierarchy() || o->name() != name) continue;
        for (Selectable* s : o->GetComponents<Selectable>()) {
            if (s->enabled() && s->interactable()) return o.get();
        }
    }
    return nullptr;
}

Status UiSystem::Click(Object& object) {
    if (object.beingDestroyed()) {
        return Status::Error("UI object \"" + object.name() + "\" is being destroyed");
    }
    if (!object.activeInHierarchy()) {
        return Status::Error("UI object \"" + object.name() + "\" is hidden");
    }
    Selectable* control = nullptr;
    for (Selectable* s : object.GetComponents<Selectable>()) {
        if (s->enabled()) {
            control = s;
            break;
        }
    }
    if (!control) return Status::Error("UI object \"" + object.name() + "\" has no control");
    if (!control->interactable()) {
        return Status::Error("UI object \"" + object.name() + "\" is not interactable");
    }
    const ComponentRef<Selectable> ref(control);
    if (focused_ && focused_.get() != control) SetFocus(nullptr);
    Call(*control, "OnPointerDown", [&] { control->OnPointerDown(); });
    if (ref) Call(*control, "OnPointerUp", [&] { control->OnPointerUp(); });
    if (ref) Call(*control, "OnPointerClick", [&] { control->OnPointerClick(); });
    if (clickObserver_) clickObserver_();
    return Status::Ok();
}

Object* UiSystem::ClickAt(Vector2 point) {
    // A pointer of its own, so a press held by the mouse or a finger is not disturbed.
    constexpr int kDirectPointer = -2;
    PointerDown(kDirectPointer, point);
    return PointerUp(kDirectPointer, point, false);
}

void UiSystem::PointerDown(int pointer, Vector2 point) {
    // A pointer reported down again (its release lost) lets go of what it held first, so every
    // OnPointerDown has its OnPointerUp and a pedal is not left held.
    PointerUp(pointer, point, true);
    Graphic* hit = Raycast(point);
    Selectable* control = hit ? ControlAbove(hit->gameObject()) : nullptr;
    if (control && !control->interactable()) control = nullptr;
    if (focused_ && focused_.get() != control) SetFocus(nullptr);
    // A press in a scroll view may become its drag, on a control or between them.
    ScrollView* view = hit ? ScrollViewAbove(hit->gameObject()) : nullptr;
    if (!control && !view) return;
    Press press;
    press.pointer = pointer;
    press.control = control;
    press.view = view;
    press.start = point;
    press.last = point;
    presses_.push_back(press);
    if (control) Call(*control, "OnPointerDown", [&] { control->OnPointerDown(); });
}

void UiSystem::PointerMove(int pointer, Vector2 point) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [&](const Press& p) { return p.pointer == pointer; });
    if (it == presses_.end() || !it->view) return;
    ScrollView* view = it->view.get();
    if (!it->dragging) {
        if ((point - it->start).magnitude() <= view->dragThreshold) return;
        // Now a drag: the control pressed is let go, and clicks nothing.
        it->dragging = true;
        const ComponentRef<Selectable> pressed = it->control;
        it->control = nullptr;
        if (Selectable* control = pressed.get()) {
            Call(*control, "OnPointerUp", [&] { control->OnPointerUp(); });
        }
    }
    view->Drag(point.y - it->last.y);
    it->last = point;
}

Object* UiSystem::PointerUp(int pointer, Vector2 point, bool canceled) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [&](const Press& p) { return p.pointer == pointer; });
    if (it == presses_.end()) return nullptr;
    const ComponentRef<Selectable> pressed = it->control;
    presses_.erase(it);
    Selectable* control = pressed.get();
    if (!control) return nullptr;
    Call(*control, "OnPointerUp", [&] { control->OnPointerUp(); });
    if (canceled || !pressed || ControlAt(point) != control) return nullptr;
    Call(*control, "OnPointerClick", [&] { control->OnPointerClick(); });
    if (clickObserver_) clickObserver_();
    // Objects go only at the end of the frame, so the object is still there to name.
    return &control->gameObject();
}

void UiSystem::SetFocus(InputField* field) {
    InputField* old = focused_.get();
    if (old == field) return;
    focused_ = field;
    if (old) old->DeactivateInputField();
    if (!field || focused_.get() != field) return;  // the old edit's end focused another
    // The old edit's end may also have hidden the new field.
    if (field->isActiveAndEnabled()) {
        field->focused_ = true;
    } else {
        focused_ = nullptr;
    }
    engine_.input().SetTextEntry(focused_.get() != nullptr);
}

void UiSystem::BeginFrame() {
    using Type = InputEvent::Type;
    const std::vector<InputEvent>& events = engine_.input().frameEvents();
    for (size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        switch (e.type) {
            case Type::MouseButtonDown:
                if (e.index == 0) PointerDown(kMousePointer, e.position);
                break;
            case Type::MouseButtonUp:
                if (e.index == 0) PointerUp(kMousePointer, e.position, false);
                break;
            case Type::MouseMove:
                PointerMove(kMousePointer, e.position);
                break;
            case Type::TouchDown:
                PointerDown(e.index, e.position);
                break;
            case Type::TouchMove:
                PointerMove(e.index, e.position);
                break;
            case Type::TouchUp:
                PointerUp(e.index, e.position, false);
                break;
            case Type::TouchCancel:
                PointerUp(e.index, {}, true);
                break;
            case Type::Text:
                if (InputField* f = focused_.get()) f->Append(e.text);
                break;
            case Type::KeyDown:
                if (InputField* f = focused_.get()) {
                    if (e.key == KeyCode::Backspace) f->Backspace();
                    if (e.key == KeyCode::Return || e.key == KeyCode::Escape)
                        f->DeactivateInputField();
                }
                break;
            default:
                break;
        }
    }
    const InputField* field = focused_.get();
    engine_.input().SetTextEntry(field && field->isFocused());
}

void UiSystem::SceneUnloaded() {
    // Controls kept across the load keep their presses and focus, so a pedal held through it
    // is let go when its finger lifts; what was destroyed reads as gone by itself.
    std::erase_if(presses_, [](const Press& p) { return !p.control; });
}

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasScaler>("CanvasScaler");
    registry.Register<GraphicRaycaster>("GraphicRaycaster");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    registry.Register<InputField>("InputField");
    registry.Register<DriveButton>("DriveButton");
    registry.Register<UiStyle>("UiStyle");
    registry.Register<ScrollView>("ScrollView");
}

}  // namespace engine::ui
