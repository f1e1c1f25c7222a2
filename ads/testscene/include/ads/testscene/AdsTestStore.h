// AdsTestStore: the store's part of the ads test screen. Its buttons buy a coin pack and
// "remove ads" and restore, through the game's purchase flow (shop/PurchaseFlow.h) and the
// store stand-in, and its label shows the store's state every frame: the products on sale, the
// purchases owned (those not finished yet marked "unfinished"), the coins, whether ads are
// removed, and the flow's last outcome.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace MobileAdsSDK {

class AdsTestStore : public engine::Component {
  public:
    /// The products the buttons buy.
    std::string coinsProduct = "coins_5000";
    std::string removeAdsProduct = "remove_ads";
    /// An object with a Text: the store's state.
    engine::ObjectRef state;

    /// Fields: "state" (an object's name), "coinsProduct", "removeAdsProduct" (optional).
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override;
    void LateUpdate() override;

    // The buttons.
    void BuyCoinsButton();
    void BuyRemoveAdsButton();
    void RestoreButton();

  private:
    bool drawn_ = false;
    std::uint64_t fingerprint_ = 0;
    std::string lastOutcome_;
    std::string text_;
};

}  // namespace MobileAdsSDK
