/*
 * Shows one shop entry and starts its purchase when pressed. Load binds the two labels and the
 * product id, Awake asks the purchase flow for the offer, writes its title and price and hooks up
 * the button, and Buy passes the id back to the flow. An entry without a product stays a plain
 * display.
 */
#include "game/InappbuttonUI.h"

#include <string>

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Selectable.h"
#include "shop/PurchaseFlow.h"

namespace parking {

engine::Status InappbuttonUI::Load(const engine::Fields& f, const engine::LoadContext& context) {
    for (const auto& [field, target] : {std::pair{"coin", &coin}, std::pair{"price", &price}}) {
        const std::string name = f.GetString(field);
        engine::Object* object = context.Find(name);
        auto* text = object ? object->GetComponent<engine::ui::Text>() : nullptr;
        // A missing object and one without a Text end in the same error, so after a good Load both
        // labels were found.
        if (!text) {
            return engine::Status::Error(std::string(field) + ": no object \"" + name +
                                         "\" with a Text");
        }
        *target = text;
    }
    product = f.GetString("product", "");
    return engine::Status::Ok();
}

void InappbuttonUI::Awake() {
    if (product.empty()) return;
    auto* button = gameObject().GetComponent<engine::ui::Button>();
    if (!button) button = &gameObject().AddComponent<engine::ui::Button>();
    // The entry's backdrop takes the press.
    if (auto* image = gameObject().GetComponent<engine::ui::Image>()) image->SetRaycastTarget(true);
    const std::optional<platform::billing::Product> offer =
        shop::PurchaseFlow::Current().Offer(product);
    // A product with no offer leaves a button that cannot be pressed and gets no listener here.
    button->SetInteractable(offer.has_value());
    if (!offer) {
        engine::Log::Warning("The shop entry " + gameObject().name() + " sells \"" + product +
                             "\", which is not on sale");
        return;
    }
    // The listener holds a component reference rather than this, so a press after the entry is
    // gone finds null and does nothing.
    button->onClick.AddListener([self = engine::ComponentRef<InappbuttonUI>(this)] {
        if (InappbuttonUI* entry = self.get()) entry->Buy();
    });
    if (engine::ui::Text* text = coin.get()) text->SetText(offer->title);
    if (engine::ui::Text* text = price.get()) text->SetText(offer->price);
}

void InappbuttonUI::Buy() {
    if (!product.empty()) shop::PurchaseFlow::Current().Buy(product);
}

}  // namespace parking
