/*
 * Carries a purchase from Buy to the saved grant and the word to the store. Buy launches the
 * store's sheet and notes the product in buying_; the answer arrives later in OnPurchasesUpdated,
 * which frees buying_ and hands bought items to Finish. Awake and Restore feed Finish as well,
 * from the store's own list, so checking, saving and telling the store sit in one place. Finish
 * may run more than once for a purchase: the token recorded in the preference store decides
 * whether it grants, and its result tells the caller whether to report a success event.
 */
#include "shop/PurchaseFlow.h"

#include <algorithm>
#include <climits>

#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/StorePref.h"
#include "analytics/MetricaUtils.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "platform/billing/BillingClient.h"
#include "shop/ReceiptCheck.h"
#include "shop/ShopConfig.h"

namespace parking::shop {

namespace {

using platform::billing::BillingClient;
using platform::billing::Purchase;
using platform::billing::PurchaseState;
using platform::billing::ResponseCode;

constexpr const char* kObjectName = "Purchases";
constexpr const char* kCatalogFile = "shop.json";
constexpr const char* kTag = "Shop";
constexpr const char* kCoinKey = "COIN";

void Say(engine::LogType type, const std::string& line) {
    engine::Log::Write(type, kTag, line);
}

// The record of a purchase token in the preference store.
std::string TokenRecord(const std::string& token) {
    // The prefix keeps tokens apart from ordinary keys such as "COIN" in the same store. Changing
    // it would make recorded purchases look new, so a repeat could be credited again.
    return "purchase:" + token;
}

}  // namespace

PurchaseFlow& PurchaseFlow::Current() {
    return engine::Engine::Current().world().FindOrCreateSurviving<PurchaseFlow>(kObjectName);
}

void PurchaseFlow::Awake() {
    engine::Result<std::string> text = engine::Engine::Current().resources().ReadText(kCatalogFile);
    engine::Result<ShopCatalog> parsed =
        text ? ShopCatalog::Parse(*text) : engine::Result<ShopCatalog>(text.status());
    // On failure catalog_ stays empty, so Offer finds nothing and Finish refuses whatever the
    // store reports.
    if (parsed)
        catalog_ = std::move(*parsed);
    else
        Say(engine::LogType::Error, std::string(kCatalogFile) + " is not usable (" +
                                        parsed.error() + "): the shop sells nothing");
    BillingClient& store = BillingClient::Current();
    // The callback tests a ComponentRef instead of capturing `this`, so an answer that comes after
    // the component is gone is dropped.
    engine::ComponentRef<PurchaseFlow> self(this);
    store.SetPurchasesUpdatedListener(
        [self](ResponseCode code, const std::vector<Purchase>& purchases) {
            if (PurchaseFlow* flow = self.get()) flow->OnPurchasesUpdated(code, purchases);
        });
    // What an earlier run paid for and did not finish is finished now.
    for (const Purchase& purchase : store.QueryPurchases()) {
        // A pending purchase is left for the listener, which hears of it when it turns bought.
        if (purchase.state != PurchaseState::Purchased || purchase.acknowledged) continue;
        Say(engine::LogType::Log, "finishing an earlier purchase of " + purchase.productId);
        if (Finish(purchase)) BriskKit::MetricaUtils::Purchase(purchase.productId, true);
    }
}

std::optional<platform::billing::Product> PurchaseFlow::Offer(std::string_view productId) const {
    if (!catalog_.Find(productId)) return std::nullopt;
    for (const platform::billing::Product& p : BillingClient::Current().QueryProductDetails())
        if (p.id == productId) return p;
    return std::nullopt;
}

bool PurchaseFlow::Buy(const std::string& productId) {
    BriskKit::MetricaUtils::AddToCart(productId);
    // One purchase at a time: buying_ holds a single id, and OnPurchasesUpdated needs it to name
    // the product when an answer brings an error code.
    if (!buying_.empty()) {
        Failed(productId, "a purchase of " + buying_ + " is under way");
        return false;
    }
    if (!Offer(productId)) {
        Failed(productId, "not on sale");
        return false;
    }
    const ResponseCode code = BillingClient::Current().LaunchBillingFlow(productId);
    if (code != ResponseCode::Ok) {
        Failed(productId, std::string("the store answered ") + ResponseCodeName(code));
        return false;
    }
    // Set once the launch has succeeded, so a refused launch does not block the next Buy.
    buying_ = productId;
    return true;
}

void PurchaseFlow::Restore() {
    BriskKit::MetricaUtils::Restore();
    int restored = 0;
    for (const Purchase& purchase : BillingClient::Current().QueryPurchases()) {
        const Grant* grant = catalog_.Find(purchase.productId);
        // Acknowledged purchases pass here, unlike in Awake: after a reinstall the store still
        // lists the item as finished while the local flag is gone.
        if (!grant || !grant->removeAds || purchase.state != PurchaseState::Purchased) continue;
        Finish(purchase);
        ++restored;
    }
    lastOutcome_ = "restored " + std::to_string(restored);
    Say(engine::LogType::Log, "restore: " + std::to_string(restored) + " owned item(s)");
}

// Leaves buying_ alone, so turning down a second Buy does not disturb the purchase already under
// way.
void PurchaseFlow::Failed(const std::string& productId, const std::string& why) {
    lastOutcome_ = "failed " + productId + ": " + why;
    Say(engine::LogType::Warning, "the purchase of " + productId + " failed: " + why);
    BriskKit::MetricaUtils::Purchase(productId, false);
}

void PurchaseFlow::OnPurchasesUpdated(ResponseCode code, const std::vector<Purchase>& purchases) {
    // A pending purchase that turns bought comes on its own, perhaps while another is under way.
    const bool answer = code != ResponseCode::Ok ||
                        std::any_of(purchases.begin(), purchases.end(),
                                    [&](const Purchase& p) { return p.productId == buying_; });
    // While coins_5000 is being bought, an Ok that lists just remove_ads leaves buying_ as it is;
    // an Ok listing coins_5000, or another code, clears it. Clearing before the switch covers its
    // early returns.
    const std::string buying = answer ? std::exchange(buying_, std::string()) : std::string();
    switch (code) {
        case ResponseCode::Ok:
            break;
        case ResponseCode::UserCanceled:
            lastOutcome_ = "cancelled " + buying;
            BriskKit::MetricaUtils::Purchase(buying, false);
            return;
        case ResponseCode::ItemAlreadyOwned:
            // What is owned is granted again (a flag lost with the data), not paid again.
            for (const Purchase& owned : BillingClient::Current().QueryPurchases())
                if (owned.productId == buying && owned.state == PurchaseState::Purchased)
                    Finish(owned);
            Failed(buying, "already owned");
            // Replaces the text Failed has just stored, so it has to come after that call.
            lastOutcome_ = "already owned " + buying;
            return;
        default:
            Failed(buying, std::string("the store answered ") + ResponseCodeName(code));
            return;
    }
    for (const Purchase& purchase : purchases) {
        if (purchase.state == PurchaseState::Pending) {
            lastOutcome_ = "pending " + purchase.productId;
            Say(engine::LogType::Log, "the purchase of " + purchase.productId + " is pending");
            continue;
        }
        if (Finish(purchase)) BriskKit::MetricaUtils::Purchase(purchase.productId, true);
    }
}

// False covers a refused receipt, a failed save and a repeat alike, so it does not mean that the
// player lacks the item. A refusal is reported here through Failed; callers report successes.
bool PurchaseFlow::Finish(const Purchase& purchase) {
    engine::Engine& e = engine::Engine::Current();
    engine::Result<Receipt> receipt =
        CheckReceipt(purchase, Config().storePublicKey, e.application().identifier());
    const Grant* grant = catalog_.Find(purchase.productId);
    if (!receipt || !grant) {
        // Nothing is granted and the store is not told: a purchase that is not what it claims
        // is refunded by the store in time.
        Say(engine::LogType::Error, "refused the purchase of " + purchase.productId + ": " +
                                        (receipt ? "the game does not sell it" : receipt.error()));
        Failed(purchase.productId, "refused");
        return false;
    }
    engine::PrefsStore& prefs = e.prefs();
    // Added in 64 bits and capped below: 2147483000 coins plus 5000 make 2147488000, which is
    // stored as 2147483647 instead of overflowing an int.
    const long long credited = static_cast<long long>(prefs.GetInt(kCoinKey, 0)) + grant->coins;
    // ShopCatalog::Parse admits products with exactly one kind of grant, so a single entry holds
    // the whole of it.
    const engine::PrefEntry write =
        grant->removeAds
            ? engine::PrefEntry{MobileAdsSDK::StorePref::REMOVE_ADS_KEY,
                                engine::PrefKind::Int,
                                {},
                                1}
            : engine::PrefEntry{kCoinKey,
                                engine::PrefKind::Int,
                                {},
                                static_cast<int>(std::min<long long>(credited, INT_MAX))};
    // An error means the save failed; otherwise the value is true when this call wrote the entry
    // and false when the token was already recorded, in which case the sum above is dropped.
    engine::Result<bool> made = prefs.CommitOnce(TokenRecord(purchase.purchaseToken), {&write, 1});
    if (!made) {
        // Not told to the store either: the next start finishes it.
        Say(engine::LogType::Error,
            "could not save the purchase of " + purchase.productId + ": " + made.error());
        return false;
    }
    if (grant->removeAds) {
        // A flag lost since it was recorded (a wiped store) is set again; banners go at once.
        MobileAdsSDK::BaseMobileAdsSDKManager::Instance().RemoveAds(true);
    }
    BillingClient& store = BillingClient::Current();
    // Reached for a token recorded earlier too: a run that stopped between the commit and this
    // call is completed here without a second credit.
    const ResponseCode told = grant->removeAds ? store.Acknowledge(purchase.purchaseToken)
                                               : store.Consume(purchase.purchaseToken);
    if (told != ResponseCode::Ok)
        Say(engine::LogType::Warning, "the store did not take the end of the purchase of " +
                                          purchase.productId + " (" + ResponseCodeName(told) +
                                          "); it is finished again at the next start");
    // A repeat leaves grants_ and lastOutcome_ untouched, so views do not redraw for it.
    if (*made) {
        ++grants_;
        lastOutcome_ = "bought " + purchase.productId;
        Say(engine::LogType::Log,
            "granted " + purchase.productId + " (order " + receipt->orderId + ")");
    }
    return *made;
}

}  // namespace parking::shop
