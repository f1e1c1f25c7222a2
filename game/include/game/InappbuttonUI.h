// InappbuttonUI: one entry of the garage's shop, a view of the coins it offers and its price. It
// has no behaviour: the shop sells nothing in the game, and the texts are the scene's.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"

namespace parking {

class InappbuttonUI : public engine::Component {
  public:
    /// The coins offered.
    engine::ComponentRef<engine::ui::Text> coin;
    /// What they cost.
    engine::ComponentRef<engine::ui::Text> price;

    /// Fields: "coin" and "price", each the name of an object with a Text.
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override;
};

}  // namespace parking
