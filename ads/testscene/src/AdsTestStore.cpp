#include "ads/testscene/AdsTestStore.h"

#include "ads/core/StorePref.h"
#include "engine/Fields.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneReferences.h"
#include "engine/ui/Graphic.h"
#include "platform/billing/BillingClient.h"
#include "shop/PurchaseFlow.h"

namespace MobileAdsSDK {

engine::Status AdsTestStore::Load(const engine::Fields& f, const engine::LoadContext& context) {
    coinsProduct = f.GetString("coinsProduct", coinsProduct);
    removeAdsProduct = f.GetString("removeAdsProduct", removeAdsProduct);
    return engine::LoadSceneReferences(f, context, {{"state", &state}});
}

void AdsTestStore::LateUpdate() {
    engine::Object* o = state.get();
    auto* label = o ? o->GetComponent<engine::ui::Text>() : nullptr;
    if (!label) return;
    const parking::shop::PurchaseFlow& flow = parking::shop::PurchaseFlow::Current();
    const auto& store = platform::billing::BillingClient::Current();
    text_ = "Store: " + std::to_string(store.QueryProductDetails().size()) + " products  owned:";
    for (const auto& p : store.QueryPurchases()) {
        text_ += ' ';
        text_ += p.productId;
        if (p.state == platform::billing::PurchaseState::Pending)
            text_ += " (pending)";
        else if (!p.acknowledged)
            text_ += " (unfinished)";
    }
    text_ += "\nCOIN " + std::to_string(engine::PlayerPrefs::GetInt("COIN", 0)) +
             "  ads removed: " + (StorePref::IsRemovedAds() ? "yes" : "no") +
             "  last: " + (flow.lastOutcome().empty() ? "-" : flow.lastOutcome());
    if (label->text() != text_) label->SetText(text_);
}

void AdsTestStore::BuyCoinsButton() {
    parking::shop::PurchaseFlow::Current().Buy(coinsProduct);
}

void AdsTestStore::BuyRemoveAdsButton() {
    parking::shop::PurchaseFlow::Current().Buy(removeAdsProduct);
}

void AdsTestStore::RestoreButton() {
    parking::shop::PurchaseFlow::Current().Restore();
}

}  // namespace MobileAdsSDK
