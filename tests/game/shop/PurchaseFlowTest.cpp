// The purchase flow through the garage's buttons and the store's sheet, with the store stand-in,
// a real preference store file and the app-metrics stand-in; time on the injected clock.
#include "shop/PurchaseFlow.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <nlohmann/json.hpp>

#include "ShopFixture.h"
#include "engine/Clock.h"
#include "engine/Encoding.h"
#include "platform/billing/StoreAccount.h"

namespace {

using platform::billing::Outcome;
using shop_testing::Device;
using shop_testing::EventNames;
using shop_testing::ShopGarage;
using Events = std::vector<std::string>;

// The log and the device outlive the garages a test builds, so a test can end one garage and start
// another on the same device, and the log covers both runs.
class PurchaseFlowTest : public ::testing::Test {
  protected:
    kit_testing::LogRecorder log;
    Device device;
};

// Plays each row through the garage: open the panel, tap the entry, press BUY on the store's
// sheet, then compare coins, flag, events and label. A cancelled or failed purchase still reports
// AddToCart, because that event belongs to the tap and not to the payment.
TEST_F(PurchaseFlowTest, EachOutcomeEndsInItsCoinsFlagAndEvent) {
    struct Case {
        const char* name;
        const char* panel;
        const char* entry;
        std::vector<Outcome> outcomes;  // scripted BUY presses, in order
        int coins;
        int removeAds;
        Events events;
    };
    const Case cases[] = {
        {"bought",
         "ButtonShop",
         "Inapp_1",
         {Outcome::Bought},
         5000,
         0,
         {"AddToCart", "PurchaseDone"}},
        {"sale",
         "ButtonSale",
         "Inapp_Sale",
         {Outcome::Bought},
         60000,
         0,
         {"AddToCart", "PurchaseDone"}},
        {"cancelled",
         "ButtonShop",
         "Inapp_2",
         {Outcome::Cancelled},
         0,
         0,
         {"AddToCart", "PurchaseFailed"}},
        {"failed",
         "ButtonShop",
         "Inapp_3",
         {Outcome::Failed},
         0,
         0,
         {"AddToCart", "PurchaseFailed"}},
        {"pending then bought",
         "ButtonShop",
         "Inapp_4",
         {Outcome::Pending},
         100000,
         0,
         {"AddToCart", "PurchaseDone"}},
        {"remove ads",
         "ButtonSetting",
         "ButtonRemoveAds",
         {Outcome::Bought},
         0,
         1,
         {"AddToCart", "PurchaseDone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Used in place of the fixture's device, since the rows state totals and not gains: on a
        // shared one the sale would end at 5000 + 60000 = 65000.
        Device fresh;
        ShopGarage s(fresh);
        s.Tap(c.panel, c.entry);
        ASSERT_TRUE(s.store().Sheet()) << "the store's sheet shows";
        // Scripted before the click below, because the press is what the outcome decides.
        for (const Outcome o : c.outcomes)
            s.store().ScriptNextOutcome(o);
        s.g.Click("StoreBuy");
        s.g.t.Steps(3);
        // A pending purchase is checked twice: here nothing may be credited or reported as done,
        // and after the delay it must meet the same final checks as a purchase bought at once.
        if (c.outcomes.back() == Outcome::Pending) {
            EXPECT_EQ(s.coins(), 0) << "nothing while pending";
            EXPECT_EQ(EventNames(), Events{"AddToCart"});
            s.g.t.StepSeconds(21);  // the store's pendingDelay is 20 s
        }
        EXPECT_EQ(s.coins(), c.coins);
        EXPECT_EQ(s.removeAds(), c.removeAds);
        EXPECT_EQ(EventNames(), c.events);
        // The label shows plain digits without separators, so std::to_string matches it even for
        // 100000.
        EXPECT_EQ(s.g.TextOf("CoinLabel"), std::to_string(c.coins));
        EXPECT_FALSE(s.store().Sheet());
        // What was granted is finished with the store: nothing is left to finish or refund.
        for (const auto& p : s.store().QueryPurchases())
            EXPECT_TRUE(p.acknowledged) << p.productId;
    }
}

// Two purchases overlap: the 40,000-coin one is pending while the 5,000-coin one has its sheet
// open. The first must end as done and the second as failed, so the flow may not take the news of
// one purchase for the end of the other.
TEST_F(PurchaseFlowTest, APendingPurchaseThatTurnsBoughtDuringAnotherLeavesThatOneItsOwnEnd) {
    ShopGarage s(device);
    s.Tap("ButtonShop", "Inapp_3");
    s.store().ScriptNextOutcome(Outcome::Pending);
    s.g.Click("StoreBuy");
    s.g.t.Steps(3);
    // The shop panel is still open from the first purchase, so the entry is clicked directly.
    s.g.Click("Inapp_1");
    s.g.t.Step();
    ASSERT_TRUE(s.store().Sheet());
    s.g.t.StepSeconds(21);  // the pending one is bought while the second sheet shows
    EXPECT_EQ(s.coins(), 40000);
    s.g.Click("StoreCancel");
    s.g.t.Steps(2);
    EXPECT_EQ(s.coins(), 40000);
    EXPECT_EQ(EventNames(), (Events{"AddToCart", "AddToCart", "PurchaseDone", "PurchaseFailed"}));
    // The cancelled purchase leaves no record, while the credited one stays in the account's
    // records after it is finished.
    EXPECT_EQ(s.store().account().records().size(), 1u);
    // Both purchases send events of the same names; the product id in the last event's parameter
    // tells which one failed.
    EXPECT_EQ(platform::appmetrica::AppMetrica::reportedEvents().back().parameters->at("Android"),
              "coins_5000")
        << "the cancel is the second purchase's";
}

// Wiping the preferences loses the flag but not the store's own record. The second tap therefore
// finds the product owned: the flag comes back, yet the attempt is reported as PurchaseFailed
// because nothing was bought.
TEST_F(PurchaseFlowTest, RemoveAdsAlreadyOwnedGrantsTheFlagAgainAndChargesNothing) {
    {
        ShopGarage s(device);
        s.Buy("ButtonSetting", "ButtonRemoveAds");
        ASSERT_EQ(s.removeAds(), 1);
        // The flag is lost (the kit's wipe of the store); buying again finds it owned.
        engine::PlayerPrefs::DeleteAll();
        s.g.Click("ButtonRemoveAds");
        s.g.t.Steps(3);
        EXPECT_FALSE(s.store().Sheet()) << "no sheet for what is owned";
        EXPECT_EQ(s.removeAds(), 1);
        EXPECT_EQ(EventNames(),
                  (Events{"AddToCart", "PurchaseDone", "AddToCart", "PurchaseFailed"}));
        // The records count payments, the query below what is still held. Removing ads is never
        // consumed, so it appears in both; a coin pack drops out of the query once consumed.
        EXPECT_EQ(s.store().account().records().size(), 1u) << "paid once";
        EXPECT_EQ(s.store().QueryPurchases().size(), 1u);
    }
}

// A reinstall clears the game's data and leaves the store's account, so the flag is 0 at first and
// comes back only when the restore button is clicked.
TEST_F(PurchaseFlowTest, RemoveAdsSurvivesAReinstallThroughRestore) {
    {
        ShopGarage s(device);
        s.Buy("ButtonSetting", "ButtonRemoveAds");
        ASSERT_EQ(s.removeAds(), 1);
    }
    // The scope above has already ended the first game, so the data is cleared between two runs
    // and not under a running one.
    device.Reinstall();
    ShopGarage s(device);
    EXPECT_EQ(s.removeAds(), 0) << "a new install starts without it";
    EXPECT_EQ(s.coins(), 0);
    s.g.Click("ButtonSetting");
    s.g.t.Step();
    s.g.Click("ButtonRestore");
    s.g.t.Step();
    EXPECT_EQ(s.removeAds(), 1);
    EXPECT_TRUE(MobileAdsSDK::StorePref::IsRemovedAds());
    // Restoring reports a single Restore event and no PurchaseDone, so a regained purchase is not
    // counted as a new sale.
    EXPECT_EQ(EventNames(), Events{"Restore"});
    EXPECT_EQ(s.coins(), 0) << "coin packs are consumed: nothing of them is restored";
}

TEST_F(PurchaseFlowTest, APurchaseNotFinishedIsFinishedAtTheNextStartAndOneNeverHeardOfIsRefunded) {
    // The store has two purchases the game never heard of (it was killed before): one is
    // found at the next start, the other waits past the store's refund time first.
    {
        ShopGarage s(device);
        // With an empty listener the store takes the money but the game hears nothing, which
        // leaves the same state as a game killed between payment and credit.
        s.store().SetPurchasesUpdatedListener({});
        for (const char* product : {"coins_15000", "coins_40000"}) {
            ASSERT_EQ(s.store().LaunchBillingFlow(product), platform::billing::ResponseCode::Ok);
            s.store().ScriptNextOutcome(Outcome::Bought);
            ASSERT_TRUE(s.store().PressBuy());
        }
        // Gives the news a frame in which it could arrive; the coins staying at 0 shows that it
        // did not.
        s.g.t.Step();
        ASSERT_EQ(s.coins(), 0);
    }
    {
        ShopGarage s(device);
        // 15000 + 40000, credited while the garage starts, before any step or tap.
        EXPECT_EQ(s.coins(), 55000) << "both finished at start";
        EXPECT_EQ(s.g.TextOf("CoinLabel"), "55000");
        EXPECT_TRUE(log.HasSubstring("Shop: finishing an earlier purchase of coins_15000"));
        EXPECT_TRUE(s.store().QueryPurchases().empty()) << "both consumed";
        // There is no AddToCart, as no shop button was tapped in this run.
        EXPECT_EQ(EventNames(), (Events{"PurchaseDone", "PurchaseDone"}));
        // A purchase left unfinished for three days is refunded by the store, and never granted.
        s.store().SetPurchasesUpdatedListener({});
        ASSERT_EQ(s.store().LaunchBillingFlow("coins_5000"), platform::billing::ResponseCode::Ok);
        // No outcome is scripted this time and the press still pays: the refund logged below is
        // for this purchase.
        ASSERT_TRUE(s.store().PressBuy());
        // The clock is moved first and the step comes after, because the store acts on the elapsed
        // time during a step.
        s.g.t.clock->Advance(3 * 24 * 3600.0);
        s.g.t.Step();
        EXPECT_TRUE(log.HasSubstring("Store: refunded coins_5000"));
    }
    // A third start must find nothing to credit: 55000 and not 60000, since the refunded pack is
    // gone from the store's list.
    ShopGarage s(device);
    EXPECT_EQ(s.coins(), 55000);
    EXPECT_TRUE(s.store().QueryPurchases().empty());
}

// A receipt signed with `seed` (Base64) for `receiptProduct`, on a purchase that claims
// `claimedProduct`.
platform::billing::PurchaseRecord Signed(const std::string& seed, const std::string& receiptProduct,
                                         const std::string& claimedProduct,
                                         const std::string& token) {
    // The product goes in twice, once in the receipt's text and once on the purchase, so a caller
    // can make the two disagree. The signature covers only the text, so fields changed on the
    // purchase afterwards leave it valid.
    platform::billing::PurchaseRecord r;
    r.orderId = "GPA.9" + token;
    r.purchase.productId = claimedProduct;
    r.purchase.purchaseToken = token;
    // Dated now, so the store does not refund it before the game asks; a test that wants an
    // expired purchase overwrites this.
    r.purchaseTicks = engine::LocalTicksNow();
    r.purchase.originalJson = nlohmann::ordered_json{
        {"orderId", r.orderId},
        {"packageName", "com.brisk.carparking"},
        {"productId", receiptProduct},
        {"purchaseTime", 1},
        {"purchaseState", 0},
        {"purchaseToken", token},
        {"quantity", 1}}.dump();
    // The seed must be valid Base64 and hold at least crypto_sign_SEEDBYTES bytes: the optional is
    // dereferenced unchecked and libsodium reads that many from the pointer.
    const std::string seedBytes = *engine::Base64Decode(seed);
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    // The key pair follows entirely from the seed, so signing with the store's seed gives
    // signatures that its public key accepts.
    crypto_sign_seed_keypair(pk, sk, reinterpret_cast<const unsigned char*>(seedBytes.data()));
    unsigned char sig[crypto_sign_BYTES];
    // Signs the exact bytes of the JSON text. The length pointer may be null because a detached
    // signature has the fixed size crypto_sign_BYTES.
    crypto_sign_detached(sig, nullptr,
                         reinterpret_cast<const unsigned char*>(r.purchase.originalJson.data()),
                         r.purchase.originalJson.size(), sk);
    r.purchase.signature = engine::Base64Encode(std::span<const std::uint8_t>(sig, sizeof sig));
    return r;
}

// Puts purchases straight into the account file and starts the game on it. Four are wrong in one
// way each and must be refused, one is good, and one is too old to be offered.
TEST_F(PurchaseFlowTest, AForgedChangedOrForeignReceiptGrantsNothingAndIsLogged) {
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure.
    ASSERT_GE(sodium_init(), 0);
    const std::string storeSeed =
        nlohmann::json::parse(std::ifstream(testing_support::AssetsDir() / "store.json"))
            .at("signingSeed");
    const std::string otherSeed = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";
    struct Case {
        const char* name;
        platform::billing::PurchaseRecord record;
        const char* why;
    };
    // Every row claims coins_100000, which lets one log text with a varying reason serve for all.
    // The lines after the table change rows 2 and 3 by index, so the order of the rows matters.
    std::vector<Case> cases = {
        {"forged", Signed(otherSeed, "coins_100000", "coins_100000", "t1"),
         "the signature does not match the receipt"},
        {"another product", Signed(storeSeed, "coins_5000", "coins_100000", "t2"),
         "the receipt is for another product (coins_5000)"},
        {"another purchase", Signed(storeSeed, "coins_100000", "coins_100000", "t3"),
         "the receipt is for another purchase"},
        {"changed", Signed(storeSeed, "coins_5000", "coins_100000", "t4"),
         "the signature does not match the receipt"},
    };
    // Changed after signing: the receipt still says t3 and its signature still matches, so only
    // the comparison of tokens can refuse it.
    cases[2].record.purchase.purchaseToken = "t3-replayed";
    // The text is edited after signing to name the claimed product. Product and token now agree,
    // which leaves the signature as the only thing that gives it away.
    std::string& changed = cases[3].record.purchase.originalJson;
    changed.replace(changed.find("coins_5000"), 10, "coins_100000");
    {
        platform::billing::StoreAccount account(device.account());
        for (const Case& c : cases)
            account.records().push_back(c.record);
        // Beside them one that the store signed: the check lets it through.
        account.records().push_back(Signed(storeSeed, "coins_5000", "coins_5000", "t5"));
        // And one the store signed long ago that nobody finished: refunded before the game asks.
        account.records().push_back(Signed(storeSeed, "coins_5000", "coins_5000", "t6"));
        // Zero ticks is the very start of the tick scale, far beyond the store's refund time.
        account.records().back().purchaseTicks = 0;
        ASSERT_TRUE(account.Save());
    }
    ShopGarage s(device);
    // Only t5 counts: crediting t6 as well would give 10000, and any refused receipt would add
    // 100000.
    EXPECT_EQ(s.coins(), 5000) << "only the good receipt grants";
    EXPECT_TRUE(log.HasSubstring("Store: refunded coins_5000 (GPA.9t6)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The forged and the changed receipt log the same line, so the number of refusals is read
        // from the four PurchaseFailed events below.
        EXPECT_TRUE(
            log.Has("[Error] Shop: refused the purchase of coins_100000: " + std::string(c.why)));
    }
    EXPECT_EQ(EventNames(), (Events{"PurchaseFailed", "PurchaseFailed", "PurchaseFailed",
                                    "PurchaseFailed", "PurchaseDone"}));
    // Refused purchases are not acknowledged: the store refunds them.
    EXPECT_EQ(s.store().QueryPurchases().size(), 4u);
}

// One catalog does not parse; the other parses but has a product granting both coins and the
// removal of ads, where exactly one is required. Either way the garage must still open, with
// nothing on sale.
TEST_F(PurchaseFlowTest, ABrokenCatalogIsLoggedAndTheShopSellsNothing) {
    struct Case {
        const char* catalog;
        const char* why;
    };
    for (const Case c : {Case{"{", "parse error"},
                         Case{R"({"products": {"coins_5000": {"coins": 5, "removeAds": true}}})",
                              "product \"coins_5000\" must grant coins or the removal of ads"}}) {
        SCOPED_TRACE(c.catalog);
        game_testing::ContentCopy content;
        content.Write("shop.json", c.catalog);
        // A recorder for each round, so that a line logged for the first catalog cannot satisfy
        // the check for the second.
        kit_testing::LogRecorder lines;
        testing_support::TestEngineOptions options = content.Options();
        options.dataDir = device.data();
        game_testing::GarageScene g("Menu1", {}, options);
        g.t.Step();
        EXPECT_TRUE(lines.HasSubstring("Shop: shop.json is not usable ("));
        EXPECT_TRUE(lines.HasSubstring(c.why));
        g.Click("ButtonShop");
        g.t.Step();
        EXPECT_EQ(g.t.engine.ui().FindClickable("Inapp_1"), nullptr) << "not on sale";
        // The text comes from the scene and not from the catalog, whose second version says 5
        // coins.
        EXPECT_EQ(g.TextOf("Inapp_1_Coin"), "5,000 COINS") << "the scene's texts stay";
        EXPECT_FALSE(platform::billing::BillingClient::Current().Sheet());
    }
}

}  // namespace
