/*
 * Sends the garage shop's buy and restore requests to the shared purchase flow and keeps the coin
 * label in step with it. Nothing is called back here after a purchase: Update polls the flow's
 * grant count and rewrites the label when it differs from the last one seen.
 */
#include "game/GarageShop.h"

#include <string>

#include "SceneReferences.h"
#include "engine/Fields.h"
#include "engine/ui/Graphic.h"
#include "game/Menu.h"
#include "shop/PurchaseFlow.h"

namespace parking {

engine::Status GarageShop::Load(const engine::Fields& f, const engine::LoadContext& context) {
    removeAdsProduct = f.GetString("removeAdsProduct", removeAdsProduct);
    return LoadSceneReferences(f, context, {{"coinLabel", &coinLabel}});
}

void GarageShop::Start() {
    // What the start finishes shows in the first frame's update.
    (void)shop::PurchaseFlow::Current();
}

void GarageShop::Update() {
    const std::uint64_t grants = shop::PurchaseFlow::Current().grants();
    // Compared for inequality, so several grants between two frames cost one rewrite of the label.
    if (grants == grantsShown_) return;
    grantsShown_ = grants;
    if (engine::Object* o = coinLabel.get())
        if (auto* text = o->GetComponent<engine::ui::Text>())
            text->SetText(std::to_string(Menu::Coin()));
}

void GarageShop::BuyRemoveAds() {
    shop::PurchaseFlow::Current().Buy(removeAdsProduct);
}

void GarageShop::Restore() {
    shop::PurchaseFlow::Current().Restore();
}

}  // namespace parking
