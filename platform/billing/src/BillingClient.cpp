/*
 * Plays the store's side of a purchase: it opens a sheet, turns BUY or CANCEL into an outcome, and
 * keeps signed purchase records in an account. LaunchBillingFlow sets sheet_, PressBuy or
 * PressCancel clears it, and results wait in news_ until Pump hands them to the listener. Pump
 * first runs SettleDue, which completes pending purchases and refunds unacknowledged ones by the
 * engine's local clock. Selling and settling both need signer_, which exists only after a
 * successful Configure.
 */
#include "platform/billing/BillingClient.h"

#include <nlohmann/json.hpp>

#include "ReceiptSigner.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "platform/billing/StoreSheet.h"

namespace platform::billing {

namespace {

constexpr const char* kObjectName = "StoreStandIn";
constexpr const char* kSettingsFile = "store.json";
constexpr const char* kTag = "Store";
// The receipt's own codes, kept apart from the PurchaseState enum, where Pending is 1 and not 4.
constexpr int kPurchased = 0;
constexpr int kPending = 4;

std::int64_t Now() {
    return engine::Engine::Current().clock().LocalTicks();
}

std::int64_t Ticks(double seconds) {
    return static_cast<std::int64_t>(seconds * static_cast<double>(engine::kTicksPerSecond));
}

void Say(engine::LogType type, const std::string& line) {
    engine::Log::Write(type, kTag, line);
}

}  // namespace

const char* ResponseCodeName(ResponseCode code) noexcept {
    switch (code) {
        case ResponseCode::Ok:
            return "OK";
        case ResponseCode::UserCanceled:
            return "USER_CANCELED";
        case ResponseCode::Error:
            return "ERROR";
        case ResponseCode::ItemAlreadyOwned:
            return "ITEM_ALREADY_OWNED";
        case ResponseCode::ItemUnavailable:
            return "ITEM_UNAVAILABLE";
        case ResponseCode::DeveloperError:
            return "DEVELOPER_ERROR";
    }
    // Reached only by a value outside the enumeration, such as a bad cast.
    return "?";
}

BillingClient& BillingClient::Current() {
    return engine::Engine::Current().world().FindOrCreateSurviving<BillingClient, StoreSheet>(
        kObjectName);
}

std::filesystem::path BillingClient::AccountFileFor(const std::filesystem::path& dataDir) {
    std::filesystem::path dir = dataDir.lexically_normal();
    // A trailing slash leaves an empty filename, and ".store" would then land inside the data
    // folder. "/data/game/" is first cut to "/data/game", giving "/data/game.store/account.json".
    if (!dir.has_filename()) dir = dir.parent_path();
    dir += ".store";
    return dir / "account.json";
}

BillingClient::BillingClient() = default;
BillingClient::~BillingClient() = default;

// The account is opened before the settings are read, so earlier purchases can be queried even
// when the store has nothing to sell. The settings must come before SettleDue, which needs their
// delays and the signing key.
void BillingClient::Awake() {
    engine::Engine& e = engine::Engine::Current();
    const std::filesystem::path& prefsFile = e.prefs().file();
    UseAccount(prefsFile.empty() ? std::filesystem::path()
                                 : AccountFileFor(prefsFile.parent_path()));
    engine::Result<std::string> text = e.resources().ReadText(kSettingsFile);
    if (!text) {
        Say(engine::LogType::Warning, std::string("no ") + kSettingsFile + " (" + text.error() +
                                          "): the store sells nothing");
        return;
    }
    if (engine::Status s = Configure(*text); !s)
        Say(engine::LogType::Warning, std::string(kSettingsFile) + " is not usable (" + s.error() +
                                          "): the store sells nothing");
    // What fell due while the game was not running (a refund, a pending purchase bought) is
    // settled before the game first asks.
    SettleDue();
}

// Parsing finishes before any member changes, which is what keeps the old settings on an error.
// The signer is built from the new settings_, so that assignment comes first. Reseeding restarts
// the sequence of drawn outcomes; the account, an open sheet and scripted outcomes stay.
engine::Status BillingClient::Configure(std::string_view json) {
    engine::Result<StoreSettings> parsed = StoreSettings::Parse(json);
    if (!parsed) return engine::Status::Error(parsed.error());
    settings_ = std::move(*parsed);
    signer_ = std::make_unique<ReceiptSigner>(settings_.signingSeed);
    random_.seed(settings_.seed);
    return engine::Status::Ok();
}

std::string BillingClient::PublicKey() const {
    return signer_ ? signer_->PublicKey() : std::string();
}

void BillingClient::UseAccount(const std::filesystem::path& file) {
    account_ = file.empty() ? StoreAccount() : StoreAccount(file);
}

void BillingClient::SetPurchasesUpdatedListener(PurchasesUpdatedListener listener) {
    listener_ = std::move(listener);
}

// No signer means no products, and so no sheet and no receipt to sign. The static empty list gives
// the returned reference something lasting to refer to.
const std::vector<Product>& BillingClient::QueryProductDetails() const {
    static const std::vector<Product> kNone;
    return signer_ ? settings_.products : kNone;
}

// The pointer leads into settings_, so it must not be kept across a Configure. With duplicate ids
// the first one wins.
const Product* BillingClient::FindProduct(std::string_view id) const {
    for (const Product& p : QueryProductDetails())
        if (p.id == id) return &p;
    return nullptr;
}

// A pending purchase counts as owned, so the same product cannot be bought again while it waits.
bool BillingClient::Owns(std::string_view productId) const {
    for (const PurchaseRecord& r : account_.records())
        if (r.purchase.productId == productId && !r.consumed && !r.refunded) return true;
    return false;
}

ResponseCode BillingClient::LaunchBillingFlow(std::string_view productId) {
    if (sheet_) return ResponseCode::DeveloperError;
    const Product* product = FindProduct(productId);
    if (!product) return ResponseCode::ItemUnavailable;
    // Ok here means only that the request was taken: no sheet opens, and the refusal comes through
    // the listener.
    if (Owns(productId)) {
        Tell(ResponseCode::ItemAlreadyOwned);
        return ResponseCode::Ok;
    }
    sheet_ = *product;
    return ResponseCode::Ok;
}

void BillingClient::ScriptNextOutcome(Outcome outcome) {
    scripted_.push_back(outcome);
}

Outcome BillingClient::DrawOutcome() {
    // Scripted outcomes are used in the order they were added and draw no random number, so they
    // do not shift the later draws.
    if (!scripted_.empty()) {
        const Outcome o = scripted_.front();
        scripted_.pop_front();
        return o;
    }
    const auto& w = settings_.weights;
    // 53 random bits as a fraction in [0, 1): the same on every standard library.
    const double draw = static_cast<double>(random_() >> 11) * 0x1.0p-53 * (w[0] + w[1] + w[2]);
    // The weights need not add up to 1, because the draw is scaled by their sum. With 2, 1 and 1 a
    // fraction of 0.6 gives 2.4, which is past 2 but below 3: Failed.
    if (draw < w[0]) return Outcome::Bought;
    return draw < w[0] + w[1] ? Outcome::Failed : Outcome::Pending;
}

bool BillingClient::PressCancel() {
    if (!sheet_) return false;
    sheet_.reset();
    Tell(ResponseCode::UserCanceled);
    return true;
}

bool BillingClient::PressBuy() {
    if (!sheet_) return false;
    // Drawn while the sheet is still up, since a Cancelled outcome goes through PressCancel, which
    // does nothing without one.
    const Outcome outcome = DrawOutcome();
    if (outcome == Outcome::Cancelled) return PressCancel();
    const Product product = *sheet_;
    sheet_.reset();
    if (outcome == Outcome::Failed) {
        Tell(ResponseCode::Error);
        return true;
    }
    PurchaseRecord record;
    record.purchase.productId = product.id;
    record.purchase.purchaseToken = NewPurchaseToken();
    record.orderId = account_.NextOrderId();
    record.purchaseTicks = Now();
    if (outcome == Outcome::Pending) {
        record.purchase.state = PurchaseState::Pending;
        record.pendingUntilTicks = record.purchaseTicks + Ticks(settings_.pendingDelay);
    }
    // Signed last, once state, order id, token and time are final, as the receipt holds them all.
    SignReceipt(record);
    account_.records().push_back(record);
    // The store has the purchase before the app hears of it: a game killed from here on finds
    // it at its next start.
    if (!account_.Save()) {
        // A purchase that could not be written is taken back, so the app is not told of one that
        // the next start would not find.
        account_.records().pop_back();
        Tell(ResponseCode::Error);
        return true;
    }
    // A pending purchase is also told as Ok; the listener has to look at its state before granting
    // anything.
    Tell(ResponseCode::Ok, {record.purchase});
    return true;
}

// The signature covers the exact text of originalJson, so the two must be replaced together. Any
// change to a field in the receipt calls for a new signature. Callers make sure signer_ exists:
// PressBuy through the sheet, SettleDue by its own test.
void BillingClient::SignReceipt(PurchaseRecord& record) {
    const bool pending = record.purchase.state == PurchaseState::Pending;
    const nlohmann::ordered_json receipt = {
        {"orderId", record.orderId},
        {"packageName", engine::Engine::Current().application().identifier()},
        {"productId", record.purchase.productId},
        {"purchaseTime", record.purchaseTicks / (engine::kTicksPerSecond / 1000)},
        {"purchaseState", pending ? kPending : kPurchased},
        {"purchaseToken", record.purchase.purchaseToken},
        {"quantity", 1}};
    record.purchase.originalJson = receipt.dump();
    record.purchase.signature = signer_->Sign(record.purchase.originalJson);
}

// A pending purchase is refused. A repeated call answers Ok without writing the file again.
ResponseCode BillingClient::Acknowledge(std::string_view token) {
    PurchaseRecord* r = account_.Find(token);
    if (!r || r->refunded || r->purchase.state != PurchaseState::Purchased)
        return ResponseCode::DeveloperError;
    if (r->purchase.acknowledged) return ResponseCode::Ok;
    r->purchase.acknowledged = true;
    if (!account_.Save()) {
        r->purchase.acknowledged = false;
        return ResponseCode::Error;
    }
    return ResponseCode::Ok;
}

ResponseCode BillingClient::Consume(std::string_view token) {
    PurchaseRecord* r = account_.Find(token);
    // The kind comes from the current settings, so a purchase whose product is no longer listed
    // there cannot be consumed.
    const Product* product = r ? FindProduct(r->purchase.productId) : nullptr;
    if (!r || !product || product->kind != ProductKind::Consumable || r->refunded ||
        r->purchase.state != PurchaseState::Purchased)
        return ResponseCode::DeveloperError;
    if (r->consumed) return ResponseCode::Ok;
    // The whole record is kept because it may have been acknowledged earlier; clearing both flags
    // after a failed write would lose that.
    const PurchaseRecord before = *r;
    r->purchase.acknowledged = true;
    r->consumed = true;
    if (!account_.Save()) {
        *r = before;
        return ResponseCode::Error;
    }
    return ResponseCode::Ok;
}

std::vector<Purchase> BillingClient::QueryPurchases() const {
    std::vector<Purchase> owned;
    for (const PurchaseRecord& r : account_.records())
        if (!r.consumed && !r.refunded) owned.push_back(r.purchase);
    return owned;
}

// Only queues, so the listener is not called from inside PressBuy or LaunchBillingFlow.
void BillingClient::Tell(ResponseCode code, std::vector<Purchase> purchases) {
    news_.push_back(News{code, std::move(purchases)});
}

void BillingClient::Pump() {
    SettleDue();
    while (!news_.empty()) {
        // Taken off the queue before the call, because the listener may cause more news. What it
        // adds is delivered in this same loop. Without a listener the news is dropped, not kept
        // for a later one.
        News news = std::move(news_.front());
        news_.pop_front();
        if (listener_) listener_(news.code, news.purchases);
    }
}

void BillingClient::SettleDue() {
    if (signer_ && !account_.records().empty()) {
        const std::int64_t now = Now();
        bool changed = false;
        std::vector<Purchase> bought;
        for (PurchaseRecord& r : account_.records()) {
            if (r.refunded || r.consumed) continue;
            if (r.purchase.state == PurchaseState::Pending && now >= r.pendingUntilTicks) {
                r.purchase.state = PurchaseState::Purchased;
                // Counted from the moment it fell due, not from when this pass noticed. With a
                // delay of 20 seconds and refundAfter at 259200, a purchase made at 0 is bought at
                // 20 and refundable from 259220.
                r.purchaseTicks = r.pendingUntilTicks;
                r.pendingUntilTicks = 0;
                SignReceipt(r);
                bought.push_back(r.purchase);
                changed = true;
            } else if (r.purchase.state == PurchaseState::Purchased && !r.purchase.acknowledged &&
                       now - r.purchaseTicks >= Ticks(settings_.refundAfter)) {
                // The listener is not told of a refund; the app sees it when QueryPurchases no
                // longer returns the purchase.
                r.refunded = true;
                changed = true;
                Say(engine::LogType::Warning, "refunded " + r.purchase.productId + " (" +
                                                  r.orderId + "): not acknowledged in time");
            }
        }
        // One write covers the whole pass, and none happens on the many frames where nothing fell
        // due.
        if (changed) account_.Save();
        if (!bought.empty()) Tell(ResponseCode::Ok, std::move(bought));
    }
}

}  // namespace platform::billing
