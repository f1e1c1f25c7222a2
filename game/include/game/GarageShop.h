// GarageShop: the garage's end of the purchase flow. On every garage load it starts the flow
// (which finishes what an earlier run paid for and did not finish), keeps the coin label in step
// with the grants, and offers the settings panel's purchase buttons: buying "remove ads" and
// restoring what the store says is owned.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace parking {

class GarageShop : public engine::Component {
  public:
    /// The store product that removes ads.
    std::string removeAdsProduct = "remove_ads";
    /// An object with a Text: the coin balance, redrawn after a grant.
    engine::ObjectRef coinLabel;

    /// Fields: "coinLabel" (an object's name), "removeAdsProduct" (optional).
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override;
    /// After the garage has started its services, so the flow's events reach them.
    void Start() override;
    void Update() override;

    // The buttons' operations.
    void BuyRemoveAds();
    void Restore();

  private:
    std::uint64_t grantsShown_ = UINT64_MAX;
};

}  // namespace parking
