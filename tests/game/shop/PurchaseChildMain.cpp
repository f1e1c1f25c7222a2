// A child program for the kill test: a game process on the data folder given that starts the
// purchase flow (finishing what an earlier, killed run left), then buys the 5,000-coin pack
// COUNT times (forever when COUNT is negative), each through the store's sheet as a tap on BUY.
// It prints one line at each step of a purchase, the moment it is past it, so the test can kill
// it at a point of its choosing. With BLOCKED, the store cannot save when the first purchase is
// consumed (its account's temporary file is taken by a folder, as a full disk would): the pack
// is credited and the store not told; the child prints "blocked" and waits to be killed.
//
//     purchase_child DATA_DIR COUNT [BLOCKED]
//     start <coins> left <paid, not credited> <credited, not consumed>
//     tap  paid  credited  tap  paid  credited ...
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BuildSettings.h"
#include "engine/PlayerPrefs.h"
#include "platform/billing/BillingClient.h"
#include "shop/PurchaseFlow.h"
#include "shop/ShopConfig.h"
#include "support/EngineFixture.h"

namespace {

void Say(const std::string& line) {
    const std::string text = line + "\n";
    // Unbuffered: the line is in the pipe the moment the step is past.
    if (write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: purchase_child DATA_DIR COUNT [BLOCKED]\n");
        return 2;
    }
    const int count = std::stoi(argv[2]);
    testing_support::TestEngineOptions options;
    options.dataDir = argv[1];
    testing_support::TestEngine t(options);
    parking::shop::Configure(parking::BuildSettings::Load(testing_support::AssetsDir()).Shop());
    // What the last run left: paid and not credited, or credited and not consumed.
    auto& store = platform::billing::BillingClient::Current();
    int uncredited = 0, unconsumed = 0;
    for (const auto& p : store.QueryPurchases())
        ++(t.engine.prefs().IsRecorded("purchase:" + p.purchaseToken) ? unconsumed : uncredited);
    std::filesystem::path blocker = store.account().file();
    blocker += ".tmp";
    std::filesystem::remove(blocker);
    parking::shop::PurchaseFlow& flow = parking::shop::PurchaseFlow::Current();
    Say("start " + std::to_string(engine::PlayerPrefs::GetInt("COIN", 0)) + " left " +
        std::to_string(uncredited) + " " + std::to_string(unconsumed));
    for (int i = 0; count < 0 || i < count; ++i) {
        const std::uint64_t grants = flow.grants();
        store.ScriptNextOutcome(platform::billing::Outcome::Bought);
        if (!flow.Buy("coins_5000")) return 1;
        Say("tap");
        if (!store.PressBuy()) return 1;
        Say("paid");
        if (argc == 4) {
            std::filesystem::create_directory(blocker);
            t.Step();
            Say("blocked");
            for (;;)
                pause();
        }
        t.Step();  // the store's news: the flow credits and consumes
        if (flow.grants() != grants + 1) return 1;
        Say("credited");
    }
    return 0;
}
