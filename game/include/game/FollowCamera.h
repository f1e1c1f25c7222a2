// FollowCamera: keeps the camera behind and above its target, turning with the target's heading
// only (not its pitch or roll), and easing after it so bumps do not shake the view. Without a
// target it follows the first car in the world (a level scene places its car while it is built).
// The Sandbox scene's camera.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace parking {

class FollowCamera final : public engine::Component {
  public:
    engine::ObjectRef target;
    float distance = 7.0f;    // metres behind
    float height = 3.5f;      // metres above
    float lookHeight = 1.0f;  // metres above the target's origin that the camera looks at
    float stiffness = 4.0f;   // per second: how fast it closes the gap

    /// Fields: "target" (an object's name), "distance", "height", "lookHeight", "stiffness".
    engine::Status Load(const engine::Fields& f, const engine::LoadContext& context) override;
    void LateUpdate() override;

  private:
    bool placed_ = false;
    bool targetNamed_ = false;
};

}  // namespace parking
