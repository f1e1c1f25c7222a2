// InappbuttonUI: one entry of the garage's shop or sale offer, a view of the coins it offers and
// its price. An entry that names a store product ("product") is a button that buys it: its
// labels show the product's title and price as the store gives them, and a press starts the
// purchase (shop/PurchaseFlow.h). A product that is not on sale leaves the entry's texts as the
// scene has them and the button not interactable. An entry without a product only shows the
// scene's texts.
#pragma once

#include <string>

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
    /// The store's product id this entry sells; empty: none.
    std::string product;

    /// Fields: "coin" and "price", each the name of an object with a Text; "product" (optional).
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override;
    void Awake() override;
    /// The press: buys the product.
    void Buy();
};

}  // namespace parking
