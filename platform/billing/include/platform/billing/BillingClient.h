// BillingClient: the store stand-in, shaped like a mobile billing service and simulated like the
// ad networks. It sells the products of its settings ("store.json", StoreSettings.h); a purchase
// puts the store's sheet on screen (StoreSheet.h) with BUY and CANCEL, and what a press of BUY
// gives is drawn by a seeded generator (bought, failed, pending) unless a test scripts it:
//
//     auto& store = platform::billing::BillingClient::Current();
//     store.SetPurchasesUpdatedListener([](ResponseCode code, std::vector<Purchase> bought) {...});
//     store.LaunchBillingFlow("coins_5000");         // the sheet shows
//     store.ScriptNextOutcome(Outcome::Pending);     // the next BUY goes pending
//     store.PressBuy();                              // what the player's tap on BUY does
//
// As a real store:
//   - every purchase gets a token of its own and a receipt signed with the store's key;
//   - the listener hears of a purchase (or a cancel, a failure, an item already owned) in a later
//     frame, on the engine's thread;
//   - a pending purchase turns bought after "pendingDelay" seconds, heard by the listener then
//     (or found by `QueryPurchases` at the next start);
//   - a purchase that the app neither acknowledges nor consumes within "refundAfter" seconds of
//     the store's clock (the engine's local clock, so tests move it) is refunded: it is no
//     longer owned and `QueryPurchases` leaves it out;
//   - buying what is owned (a non-consumable, or a consumable not consumed yet) answers
//     ITEM_ALREADY_OWNED;
//   - the account outlives the game: it is kept in the file `AccountFileFor(data folder)`, beside
//     the game's data folder rather than in it, so a reinstall (the data folder deleted) keeps
//     what was bought. An engine without a data folder keeps the account in memory.
//
// The client is a component on a surviving object "StoreStandIn" of the running engine.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "platform/billing/Billing.h"
#include "platform/billing/StoreAccount.h"
#include "platform/billing/StoreSettings.h"

namespace platform::billing {

class ReceiptSigner;

class BillingClient final : public engine::Component {
  public:
    using PurchasesUpdatedListener =
        std::function<void(ResponseCode code, const std::vector<Purchase>& purchases)>;

    /// The client of the running engine, made on first use from "store.json".
    [[nodiscard]] static BillingClient& Current();
    /// Where the account of a game whose data folder is `dataDir` lives:
    /// `<dataDir>.store/account.json`.
    [[nodiscard]] static std::filesystem::path AccountFileFor(const std::filesystem::path& dataDir);

    BillingClient();
    ~BillingClient() override;

    void Awake() override;
    void Update() override { Pump(); }
    /// Pending purchases that are due, refunds that are due, and the listener's news.
    void Pump();

    /// Replaces the settings with those in `json`; a bad text is an error and changes nothing.
    engine::Status Configure(std::string_view json);
    /// Base64 of the public key of the store's signatures; empty without a signing key.
    [[nodiscard]] std::string PublicKey() const;

    // What the app calls.
    void SetPurchasesUpdatedListener(PurchasesUpdatedListener listener);
    [[nodiscard]] const std::vector<Product>& QueryProductDetails() const;
    /// Puts the sheet for `productId` on screen (OK); ITEM_UNAVAILABLE for a product the store
    /// does not sell, DEVELOPER_ERROR while a sheet is on screen. ITEM_ALREADY_OWNED reaches the
    /// listener.
    ResponseCode LaunchBillingFlow(std::string_view productId);
    /// Marks a bought purchase acknowledged; it is no longer refunded.
    ResponseCode Acknowledge(std::string_view purchaseToken);
    /// Acknowledges a bought consumable and uses it up: it may be bought again.
    ResponseCode Consume(std::string_view purchaseToken);
    /// The purchases owned: bought or pending, not consumed, not refunded.
    [[nodiscard]] std::vector<Purchase> QueryPurchases() const;

    // What the player does with the sheet.
    /// The product on the sheet, while one is on screen.
    [[nodiscard]] const std::optional<Product>& Sheet() const { return sheet_; }
    /// BUY: the scripted or drawn outcome. False when no sheet is on screen.
    bool PressBuy();
    /// CANCEL. False when no sheet is on screen.
    bool PressCancel();
    /// The next press of BUY ends so (Cancelled: as if CANCEL was pressed).
    void ScriptNextOutcome(Outcome outcome);

    [[nodiscard]] const StoreAccount& account() const { return account_; }
    /// Takes the account kept in `file` (an empty path: a new account in memory).
    void UseAccount(const std::filesystem::path& file);

  private:
    struct News {
        ResponseCode code;
        std::vector<Purchase> purchases;
    };

    [[nodiscard]] const Product* FindProduct(std::string_view id) const;
    [[nodiscard]] bool Owns(std::string_view productId) const;
    [[nodiscard]] Outcome DrawOutcome();
    /// Turns due pending purchases bought and refunds those not acknowledged in time.
    void SettleDue();
    /// Writes and signs the receipt of `record` as it stands.
    void SignReceipt(PurchaseRecord& record);
    void Tell(ResponseCode code, std::vector<Purchase> purchases = {});

    StoreSettings settings_;
    std::unique_ptr<ReceiptSigner> signer_;
    StoreAccount account_;
    std::optional<Product> sheet_;
    std::deque<Outcome> scripted_;
    std::deque<News> news_;
    PurchasesUpdatedListener listener_;
    std::mt19937_64 random_{1};
};

}  // namespace platform::billing
