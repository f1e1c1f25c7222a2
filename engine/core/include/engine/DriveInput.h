// DriveInput: what a driver asks of a car in one step. The player's input folds its driving
// actions into one (Input::GetDriveInput), code and tests make their own, and the car
// controller reads it.
#pragma once

namespace engine {

struct DriveInput {
    /// -1 (full reverse) to 1 (full forward); the player's keys give -1, 0 or 1.
    float throttle = 0.0f;
    /// -1 (full left) to 1 (full right).
    float steering = 0.0f;
    /// 0 to 1; the player's handbrake gives 0 or 1.
    float brake = 0.0f;
};

}  // namespace engine
