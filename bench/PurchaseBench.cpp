// A purchase of a coin pack from the player's tap to the credit, on a real preference store
// file and the store stand-in's account file, with the time the store's sheet is on screen (the
// player deciding) left out: the tap (`Buy`, which shows the sheet), then the store's side of
// BUY (the purchase recorded and signed), then the frame in which the game hears of it, checks
// the receipt, commits the credit with the token's record and consumes the pack. Beside it the
// two parts of the game's own work: the receipt's check and the one-transaction commit.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "BenchDir.h"
#include "BenchEngine.h"
#include "BuildSettings.h"
#include "engine/HeadlessRunner.h"
#include "engine/PlayerPrefs.h"
#include "platform/billing/BillingClient.h"
#include "shop/PurchaseFlow.h"
#include "shop/ReceiptCheck.h"
#include "shop/ShopConfig.h"

namespace {

using bench::BenchDir;

// An engine on a data folder of its own with the purchase flow started.
struct Shop {
    Shop() {
        parking::shop::Configure(parking::BuildSettings::Load(PARKING_BENCH_ASSETS_DIR).Shop());
        engine::EngineOptions options = bench::Options(clock);
        options.dataDir = dir.path();
        game = std::make_unique<engine::Engine>(std::move(options));
        runner = std::make_unique<engine::HeadlessRunner>(*game, clock);
        (void)parking::shop::PurchaseFlow::Current();
    }
    BenchDir dir;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<engine::HeadlessRunner> runner;
};

void BM_PurchaseTapToCredit(benchmark::State& state) {
    Shop shop;
    auto& flow = parking::shop::PurchaseFlow::Current();
    auto& store = platform::billing::BillingClient::Current();
    for (auto _ : state) {
        const std::uint64_t grants = flow.grants();
        store.ScriptNextOutcome(platform::billing::Outcome::Bought);
        flow.Buy("coins_5000");
        store.PressBuy();
        shop.runner->Step();
        if (flow.grants() != grants + 1) state.SkipWithError("not credited");
        state.PauseTiming();
        // A new account each round: the stand-in keeps every consumed purchase, which a real
        // store keeps on its servers, not in the app's way.
        const auto account = platform::billing::BillingClient::AccountFileFor(shop.dir.path());
        std::filesystem::remove(account);
        store.UseAccount(account);
        state.ResumeTiming();
    }
    state.counters["coins"] = engine::PlayerPrefs::GetInt("COIN", 0);
}
BENCHMARK(BM_PurchaseTapToCredit)->Unit(benchmark::kMicrosecond);

void BM_ReceiptCheck(benchmark::State& state) {
    Shop shop;
    auto& store = platform::billing::BillingClient::Current();
    store.SetPurchasesUpdatedListener({});
    store.LaunchBillingFlow("coins_5000");
    store.ScriptNextOutcome(platform::billing::Outcome::Bought);
    store.PressBuy();
    const platform::billing::Purchase purchase = store.QueryPurchases().at(0);
    const std::string key = parking::shop::Config().storePublicKey;
    for (auto _ : state) {
        auto receipt = parking::shop::CheckReceipt(purchase, key, "com.brisk.carparking");
        if (!receipt) state.SkipWithError(receipt.error().c_str());
        benchmark::DoNotOptimize(receipt);
    }
}
BENCHMARK(BM_ReceiptCheck)->Unit(benchmark::kMicrosecond);

void BM_CommitOnce(benchmark::State& state) {
    BenchDir dir;
    auto store = engine::PrefsStore::Open(dir.path() / "prefs.sqlite");
    int i = 0;
    for (auto _ : state) {
        const engine::PrefEntry credit{"COIN", engine::PrefKind::Int, {}, ++i};
        auto made = store->CommitOnce("purchase:" + std::to_string(i), {&credit, 1});
        benchmark::DoNotOptimize(made);
    }
}
BENCHMARK(BM_CommitOnce)->Unit(benchmark::kMicrosecond);

}  // namespace
