// PurchaseFlow: the game's side of the store. A component on a surviving object "Purchases",
// made and started on first use (`Current()`): it loads the catalog ("shop.json"), listens to
// the store, and finishes every bought purchase the store has that is not acknowledged yet (a
// purchase whose game was killed before it was finished).
//
// A purchase is finished in this order, so a kill at any point neither loses a paid pack nor
// credits it twice:
//
//   1. its receipt is checked (ReceiptCheck.h): a forged, changed or foreign receipt grants
//      nothing, is logged and is left unacknowledged (the store refunds it);
//   2. the grant and the record of the purchase token commit in one transaction of the
//      preference store (`PrefsStore::CommitOnce`): coins added to "COIN", or "REMOVE_ADS_KEY"
//      set to 1. A token already recorded grants nothing more;
//   3. only then is the store told: a coin pack is consumed, "remove ads" acknowledged.
//
// Events of the app-metrics bridge: "AddToCart" when a purchase starts, "PurchaseDone" when a
// purchase grants, "PurchaseFailed" when it is cancelled, fails, is refused or finds the item
// owned already, "Restore" when the player restores. Restore grants the non-consumables the
// store says are owned (remove ads, after a reinstall).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "platform/billing/Billing.h"
#include "shop/ShopCatalog.h"

namespace parking::shop {

class PurchaseFlow final : public engine::Component {
  public:
    /// The flow of the running engine, made and started on first use.
    [[nodiscard]] static PurchaseFlow& Current();

    void Awake() override;

    /// Starts buying `productId`: the store's sheet shows. False (and "PurchaseFailed") when
    /// the store or the game does not sell it, or a purchase is under way.
    bool Buy(const std::string& productId);
    /// Grants what the store says is owned and not consumable.
    void Restore();

    /// The store's product `productId`, when both the store and the game sell it.
    [[nodiscard]] std::optional<platform::billing::Product> Offer(std::string_view productId) const;
    [[nodiscard]] const ShopCatalog& catalog() const { return catalog_; }
    /// Counts the grants made by this flow: a view redraws when it moves.
    [[nodiscard]] std::uint64_t grants() const { return grants_; }
    /// The last thing that happened, for a test screen ("bought coins_5000", "cancelled", ...).
    [[nodiscard]] const std::string& lastOutcome() const { return lastOutcome_; }

  private:
    void OnPurchasesUpdated(platform::billing::ResponseCode code,
                            const std::vector<platform::billing::Purchase>& purchases);
    /// Checks, grants and tells the store; true when it granted now.
    bool Finish(const platform::billing::Purchase& purchase);
    void Failed(const std::string& productId, const std::string& why);

    ShopCatalog catalog_;
    /// The product of the purchase under way; empty when none is.
    std::string buying_;
    std::uint64_t grants_ = 0;
    std::string lastOutcome_;
};

}  // namespace parking::shop
