// SpeedLabel: shows a car's speed in the text on its object, as whole km/h ("12 km/h"), written
// only when the shown number changes. The Sandbox scene's speedometer.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace parking {

class SpeedLabel final : public engine::Component {
  public:
    engine::ObjectRef car;

    /// Fields: "car", the name of an object with a car controller.
    engine::Status Load(const engine::Fields& f, const engine::LoadContext& context) override;
    void Update() override;

  private:
    int shown_ = -1;
};

}  // namespace parking
