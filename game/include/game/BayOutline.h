// BayOutline: the bay's outline drawn faintly on the ground and through whatever stands in
// front of it, so the bay is found at once: four thin strips along the edges of the bay's floor
// ("Area_Finish"'s renderer), made as objects inside the bay when the level starts. Their
// shared material is an overlay (engine/Material.h): drawn last, blended by its alpha. The
// strips have no collider and take no part in the parking or the crash rules.
#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Material.h"

namespace parking {

class BayOutline final : public engine::Component {
  public:
    /// The strips' colour; its alpha is how faint they are.
    engine::Color color = engine::Color(1.0f, 1.0f, 1.0f, 0.4f);
    /// Width of a strip, metres.
    float width = 0.12f;

    /// The strips' material, once made (null before the level starts or without a bay).
    [[nodiscard]] const engine::MaterialPtr& material() const { return material_; }

    /// Fields: "color", "width".
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override;
    void Start() override;

  private:
    engine::MaterialPtr material_;
};

}  // namespace parking
