// A game process killed (SIGKILL) at random points of its purchases, again and again: every pack
// the store was paid for is credited exactly once, never lost, never twice.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "ShopFixture.h"
#include "engine/PlayerPrefs.h"
#include "platform/billing/StoreAccount.h"
#include "support/Process.h"

namespace {

// Runs the child on `dataDir` buying `count` packs; kills it once it has printed `killAfter`
// lines (never, when 0), or with `blocked` once it says so. Returns the lines it printed.
std::vector<std::string> RunChild(const std::filesystem::path& dataDir, int count, int killAfter,
                                  bool blocked = false) {
    std::vector<std::string> args = {dataDir.string(), std::to_string(count)};
    if (blocked) args.push_back("blocked");
    int seen = 0;
    const testing_support::LinesRun run = testing_support::RunKillingAfter(
        PURCHASE_CHILD_EXE, args,
        [&](const std::string& line) { return ++seen == killAfter || line == "blocked"; });
    if (killAfter > 0 || blocked)
        EXPECT_TRUE(run.killed) << "the child ended early";
    else
        EXPECT_EQ(run.exitCode, 0);
    return run.lines;
}

TEST(PurchaseKill, EveryPaidPackIsCreditedExactlyOnceThroughSixtyKills) {
    shop_testing::Device device;
    std::mt19937 random(20270102);  // seeded: the same kill points every run
    // A purchase prints three lines (tap, paid, credited) after the start's line.
    std::uniform_int_distribution<int> killAfter(1, 7);
    int kills = 0, uncredited = 0, unconsumed = 0;
    for (; kills < 60; ++kills) {
        // Every fifth run the store cannot take the consumption: killed while credited and not
        // consumed, a window too narrow for a kill from outside to hit.
        const bool blocked = kills % 5 == 4;
        const std::vector<std::string> lines =
            RunChild(device.data(), -1, blocked ? 0 : killAfter(random), blocked);
        ASSERT_FALSE(lines.empty());
        int a = 0, b = 0;
        ASSERT_EQ(std::sscanf(lines[0].c_str(), "start %*d left %d %d", &a, &b), 2) << lines[0];
        uncredited += a;
        unconsumed += b;
    }
    // A last start finishes what the last kill left, and buys nothing.
    const std::vector<std::string> last = RunChild(device.data(), 0, 0);
    ASSERT_EQ(last.size(), 1u);

    const platform::billing::StoreAccount account(device.account());
    int paid = 0;
    for (const auto& r : account.records()) {
        EXPECT_FALSE(r.refunded);
        EXPECT_TRUE(r.consumed) << r.orderId << " is left unfinished";
        paid += !r.refunded;
    }
    EXPECT_GE(paid, kills / 2) << "the kills should mostly land after a payment";
    // Kills landed in both windows that matter: paid and not yet credited, and credited and not
    // yet told to the store.
    EXPECT_GT(uncredited, 0);
    EXPECT_GT(unconsumed, 0);
    auto prefs = engine::PrefsStore::Open(device.data() / "prefs.sqlite");
    EXPECT_EQ(last[0].substr(0, last[0].find(" left")), "start " + std::to_string(5000 * paid));
    EXPECT_EQ(prefs->GetInt("COIN", 0), 5000 * paid);
    for (const auto& r : account.records())
        EXPECT_TRUE(prefs->IsRecorded("purchase:" + r.purchase.purchaseToken)) << r.orderId;
}

}  // namespace
