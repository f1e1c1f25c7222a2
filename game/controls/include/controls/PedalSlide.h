// PedalSlide: on an on-screen pedal (a DriveButton for the throttle or the reverse action), how
// far the finger has slid up since it landed: half the pedal's height up is the pedal's top.
// The level's DrivingControls take it as the pedal's press (where it lands is its foot).
#pragma once

#include <optional>

#include "controls/DrivingControls.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace parking::controls {

class PedalSlide : public engine::Component {
  public:
    /// 0 (where the finger landed) to 1 (half the pedal's height above).
    [[nodiscard]] float press() const { return press_; }

    void Update() override;
    void OnDisable() override;

  private:
    [[nodiscard]] DrivingControls* Drive();
    void Tell(float press);

    engine::ComponentRef<DrivingControls> drive_;
    std::optional<float> landedAt_;  // the pointer's height when the pedal was pressed
    float press_ = 0.0f;
};

}  // namespace parking::controls
