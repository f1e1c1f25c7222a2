/*
 * Runs a small test shop screen: button handlers hand purchases and restores to the current
 * PurchaseFlow, and a label reports the resulting state. The handlers never touch the label.
 * Instead LateUpdate polls the billing client, the saved coins, the ads-removed flag and the flow,
 * and rewrites the text when their fingerprint or the last outcome differs from what was drawn
 * before. Load supplies the product ids and the label's object that the rest relies on.
 */
#include "ads/testscene/AdsTestStore.h"

#include "ads/core/StorePref.h"

#include <cstdint>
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

namespace {

// What the label shows, in numbers: it is written again only when one of them moves, so a frame
// in which nothing changed allocates nothing.
std::uint64_t Fingerprint(const platform::billing::BillingClient& store, std::uint64_t grants) {
    std::uint64_t f = grants * 1'000'003u + store.QueryProductDetails().size();
    f = f * 31u + static_cast<std::uint64_t>(engine::PlayerPrefs::GetInt("COIN", 0));
    f = f * 31u + (StorePref::IsRemovedAds() ? 1u : 0u);
    // Each flag has its own bit, so a record adds 0 to 15: acknowledged and consumed gives 2 + 4 =
    // 6.
    for (const platform::billing::PurchaseRecord& r : store.account().records())
        f = f * 31u + (r.purchase.state == platform::billing::PurchaseState::Pending ? 1u : 0u) +
            (r.purchase.acknowledged ? 2u : 0u) + (r.consumed ? 4u : 0u) + (r.refunded ? 8u : 0u);
    return f;
}

}  // namespace

void AdsTestStore::LateUpdate() {
    engine::Object* o = state.get();
    auto* label = o ? o->GetComponent<engine::ui::Text>() : nullptr;
    // Leaves before drawn_ is set, so the first draw still happens once a label exists.
    if (!label) return;
    const parking::shop::PurchaseFlow& flow = parking::shop::PurchaseFlow::Current();
    const auto& store = platform::billing::BillingClient::Current();
    const std::uint64_t fingerprint = Fingerprint(store, flow.grants());
    // The outcome is text outside the fingerprint, so it is compared separately; drawn_ forces the
    // first draw whatever fingerprint_ holds.
    if (drawn_ && fingerprint == fingerprint_ && flow.lastOutcome() == lastOutcome_) return;
    drawn_ = true;
    fingerprint_ = fingerprint;
    lastOutcome_ = flow.lastOutcome();
    text_ = "Store: " + std::to_string(store.QueryProductDetails().size()) + " products  owned:";
    for (const auto& p : store.QueryPurchases()) {
        text_ += ' ';
        text_ += p.productId;
        // Pending is tested first, so a pending purchase not yet acknowledged reads "(pending)".
        if (p.state == platform::billing::PurchaseState::Pending)
            text_ += " (pending)";
        else if (!p.acknowledged)
            text_ += " (unfinished)";
    }
    text_ += "\nCOIN " + std::to_string(engine::PlayerPrefs::GetInt("COIN", 0)) +
             "  ads removed: " + (StorePref::IsRemovedAds() ? "yes" : "no") +
             "  last: " + (lastOutcome_.empty() ? "-" : lastOutcome_);
    label->SetText(text_);
}

// Nothing is returned here; the label learns of the result through the flow's grants and last
// outcome.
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
