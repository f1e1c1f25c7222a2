/*
 * Stands between input and the car: Attach gives the car a callback, and each time the car calls
 * it, Dose samples the actions, pedal presses, wheel and gear and lets the dosing turn them into a
 * DriveInput. Awake, Start and Update all look for a car, so one that appears late is still taken
 * over. The wheel and pedal values come from other components and stay in force until those
 * overwrite them.
 */
#include "controls/DrivingControls.h"

#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"

namespace parking::controls {

using engine::DriveAction;
using engine::Input;

engine::Status DrivingControls::Load(const engine::Fields& f, const engine::LoadContext&) {
    DosingSettings t = dosing_.settings();
    t.pedalSeconds = f.GetFloat("pedalSeconds", t.pedalSeconds);
    t.steerSeconds = f.GetFloat("steerSeconds", t.steerSeconds);
    t.steerReturnSeconds = f.GetFloat("steerReturnSeconds", t.steerReturnSeconds);
    t.footReach = f.GetFloat("footReach", t.footReach);
    // Negated comparisons also reject NaN, which a plain `< 0` test would let through. Zero is
    // valid and makes a ramp snap.
    if (!(t.pedalSeconds >= 0.0f && t.steerSeconds >= 0.0f && t.steerReturnSeconds >= 0.0f))
        return engine::Status::Error("ramp seconds must not be negative");
    if (!(t.footReach >= 0.0f && t.footReach <= 1.0f))
        return engine::Status::Error("footReach must lie between 0 and 1");
    // Replaced only after both checks, so a rejected load leaves the former settings in place.
    dosing_ = DriveDosing(t);
    gearLabel_ = f.GetString("gearLabel", gearLabel_);
    return engine::Status::Ok();
}

void DrivingControls::Awake() {
    FindCar();
}

void DrivingControls::Start() {
    FindCar();
}

void DrivingControls::Update() {
    if (Input::GetKeyDown(engine::KeyCode::G)) ToggleGear();
    FindCar();
}

void DrivingControls::OnDestroy() {
    if (engine::CarController* c = car_.get()) {
        c->SetInputProvider({});
        c->SetCreepLimit(false);
    }
}

void DrivingControls::FindCar() {
    if (car_.get()) return;
    if (auto* c = world().FindObjectOfType<engine::CarController>()) Attach(*c);
}

void DrivingControls::Attach(engine::CarController& car) {
    // Attaching the same car again skips this release but still restarts the ramps.
    if (engine::CarController* old = car_.get(); old && old != &car) {
        old->SetInputProvider({});
        old->SetCreepLimit(false);
    }
    car_ = engine::ComponentRef<engine::CarController>(&car);
    dosing_.Reset();
    // The callback holds a ComponentRef instead of `this`, so a call that finds the component gone
    // falls back to the plain input.
    engine::ComponentRef<DrivingControls> self(this);
    car.SetInputProvider([self](float seconds) {
        DrivingControls* controls = self.get();
        return controls ? controls->Dose(seconds) : Input::GetDriveInput();
    });
    car.SetCreepLimit(true);
}

void DrivingControls::ToggleGear() {
    SetGear(gear_ == Gear::Drive ? Gear::Reverse : Gear::Drive);
}

void DrivingControls::SetGear(Gear gear) {
    gear_ = gear;
    // The gear is already stored here, so a missing label never blocks the shift.
    if (gearLabel_.empty()) return;
    engine::Object* label = world().FindIncludingInactive(gearLabel_);
    if (auto* text = label ? label->GetComponent<engine::ui::Text>() : nullptr) {
        text->SetText(GearName(gear));
    }
}

engine::DriveInput DrivingControls::Dose(float seconds) {
    DriveHold hold;
    hold.gas = Input::GetAction(DriveAction::Throttle);
    hold.back = Input::GetAction(DriveAction::Reverse);
    hold.left = Input::GetAction(DriveAction::Left);
    hold.right = Input::GetAction(DriveAction::Right);
    hold.handbrake = Input::GetAction(DriveAction::Handbrake);
    // Shift with a key is the top of the pedal.
    const bool top =
        Input::GetKey(engine::KeyCode::LeftShift) || Input::GetKey(engine::KeyCode::RightShift);
    hold.gasPress = top ? 1.0f : gasPress_;
    hold.backPress = top ? 1.0f : backPress_;
    hold.wheel = wheel_;
    hold.gear = gear_;
    CarPace pace;
    // Without a car the pace keeps its defaults.
    if (const engine::CarController* c = car_.get()) {
        pace.speed = c->speed();
        pace.topSpeed = c->topSpeed();
        pace.topReverseSpeed = c->topReverseSpeed();
    }
    return dosing_.Step(hold, pace, seconds);
}

}  // namespace parking::controls
