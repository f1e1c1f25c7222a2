// The store stand-in on its own: its settings, its seeded outcomes, its sheet on screen and its
// account file, on the injected clock.
#include "platform/billing/BillingClient.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using platform::billing::BillingClient;
using platform::billing::Outcome;
using platform::billing::ResponseCode;

// These tests drive the store through the object that BillingClient::Current() returns, taken
// after a TestEngine has been built. Settings go in through Configure, a launch opens the sheet, a
// press on it leads to a response code for the listener, and purchases are then read back through
// the store or from its account file. The engine has to be stepped between launching and clicking,
// because the sheet is looked up among the clickable objects of the UI.
std::string ShippedSettings() {
    std::ifstream in(testing_support::AssetsDir() / "store.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(BillingClient, BadSettingsAreRefusedWholeAndNameWhatIsWrong) {
    testing_support::TestEngine t;
    BillingClient& store = BillingClient::Current();
    const std::string key = store.PublicKey();
    ASSERT_FALSE(key.empty()) << "the shipped settings have a signing key";
    struct Case {
        const char* json;
        const char* error;
    };
    // Each case is meant to fail at a different check. The last two carry a seed that passes the
    // length check, so the error they expect can only come from the product kind or from the range
    // of refundAfter.
    for (const Case c : {Case{"{", "parse error"},
                         Case{R"({"signingSeed": "c2hvcnQ="})", "\"signingSeed\" is not 32 bytes"},
                         Case{R"({"signingSeed": "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=",
                                  "products": [{"id": "a", "kind": "rental", "price": "$1"}]})",
                              "unknown product kind \"rental\""},
                         Case{R"({"signingSeed": "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=",
                                  "refundAfter": 0})",
                              "out of range"}}) {
        SCOPED_TRACE(c.json);
        const engine::Status s = store.Configure(c.json);
        ASSERT_FALSE(s.ok());
        EXPECT_NE(s.error().find(c.error), std::string::npos) << s.error();
        EXPECT_EQ(store.PublicKey(), key) << "the settings in force are kept";
        // The text searched for is the start of the seed in the last two cases, so an error that
        // echoed its input would be caught here.
        EXPECT_EQ(s.error().find("AAECAw"), std::string::npos) << "the key is never told";
    }
    // The third case brings a product list of its own, so six products after all four refusals
    // show that no part of a refused document was taken over.
    EXPECT_EQ(store.QueryProductDetails().size(), 6u);
}

// Runs the same twelve purchases twice, each time on a new engine with identical settings, and
// compares the two lists of response codes.
TEST(BillingClient, TheSameSeedDrawsTheSameOutcomesAndTheSheetTakesPressesWhileItShows) {
    std::vector<ResponseCode> runs[2];
    for (auto& codes : runs) {
        testing_support::TestEngine t;
        BillingClient& store = BillingClient::Current();
        std::string settings = ShippedSettings();
        // Half bought, half failed: a pending purchase would own the product.
        const std::string shipped =
            R"("outcomes": {"Bought": 0.9, "Failed": 0.05, "Pending": 0.05})";
        // Guards the replace below: if the shipped text changes, the test stops here instead of
        // calling replace with npos, which throws.
        ASSERT_NE(settings.find(shipped), std::string::npos);
        settings.replace(settings.find(shipped), shipped.size(),
                         R"("outcomes": {"Bought": 0.5, "Failed": 0.5})");
        ASSERT_TRUE(store.Configure(settings).ok());
        store.SetPurchasesUpdatedListener(
            [&](ResponseCode code, const std::vector<platform::billing::Purchase>&) {
                codes.push_back(code);
            });
        for (int i = 0; i < 12; ++i) {
            ASSERT_EQ(store.LaunchBillingFlow("coins_5000"), ResponseCode::Ok);
            t.Step();
            engine::Object* buy = t.engine.ui().FindClickable("StoreBuy");
            ASSERT_NE(buy, nullptr) << "the sheet is on screen";
            // A second launch while the sheet is up is refused, and the first sheet stays usable:
            // the click that follows still succeeds.
            EXPECT_EQ(store.LaunchBillingFlow("coins_5000"), ResponseCode::DeveloperError);
            ASSERT_TRUE(t.engine.ui().Click(*buy).ok());
            t.Steps(2);
            EXPECT_EQ(t.engine.ui().FindClickable("StoreBuy"), nullptr) << "the sheet is gone";
            // A bought product is consumed before the next round, so that every launch in the loop
            // starts with the product not owned and can return Ok.
            for (const auto& p : store.QueryPurchases()) {
                if (p.state == platform::billing::PurchaseState::Purchased) {
                    ASSERT_EQ(store.Consume(p.purchaseToken), ResponseCode::Ok);
                }
            }
        }
        EXPECT_EQ(store.LaunchBillingFlow("no_such_product"), ResponseCode::ItemUnavailable);
    }
    EXPECT_EQ(runs[0], runs[1]);
    // Two empty or one-sided lists would also compare equal. Requiring both codes at least once
    // shows that outcomes were really drawn.
    EXPECT_NE(std::count(runs[0].begin(), runs[0].end(), ResponseCode::Error), 0);
    EXPECT_NE(std::count(runs[0].begin(), runs[0].end(), ResponseCode::Ok), 0);
}

TEST(BillingClient, AnUnreadableAccountIsMovedAsideAndTheStoreStartsAnEmptyOne) {
    testing_support::TempDir dir;
    const auto account = BillingClient::AccountFileFor(dir.path() / "data");
    EXPECT_EQ(account, dir.path() / "data.store" / "account.json");
    // A trailing slash must not change the result: both spellings of the folder lead to the
    // data.store folder beside it.
    EXPECT_EQ(BillingClient::AccountFileFor(dir.path() / "data/"), account);
    // This is well-formed JSON with a number as productId, so the account is rejected for its
    // content and not for its syntax.
    dir.Write("data.store/account.json", R"({"orders": 2, "purchases": [{"productId": 1}]})");
    std::vector<std::string> lines;
    // Subscribed before the engine is built, so that lines logged during its construction are
    // collected too.
    auto subscription = engine::Log::Subscribe([&](const std::string& line, const std::string&,
                                                   engine::LogType) { lines.push_back(line); });
    testing_support::TestEngineOptions options;
    options.dataDir = dir.path() / "data";
    testing_support::TestEngine t(options);
    BillingClient& store = BillingClient::Current();
    EXPECT_TRUE(store.QueryPurchases().empty());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data.store" / "account.json.corrupt-1"));
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) {
                               // Comparing with 0 demands that the line begins with this text, not
                               // merely contains it.
                               return l.find("Store: moved the unreadable account") == 0;
                           }),
              lines.end());
    ASSERT_EQ(store.LaunchBillingFlow("remove_ads"), ResponseCode::Ok);
    ASSERT_TRUE(store.PressBuy());
    // A separate StoreAccount opened on the same path sees the purchase, which shows that it
    // reached the file and is not only held by the running store.
    EXPECT_EQ(platform::billing::StoreAccount(account).records().size(), 1u) << "saved anew";
}

}  // namespace
