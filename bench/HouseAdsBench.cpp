// The house ads' show path.
//
//   BM_HouseAdShowAndTap  one house interstitial from ShowInter to its close: the overlay built
//                         on a canvas of its own, a tap in the middle of the image pushed as a
//                         finger down and up, and the frame that handles it and destroys the
//                         overlay (the frame loop's own cost included). Three ready entries.
//   BM_HouseAdsInterLoaded  the readiness query the interstitial policy asks on every request,
//                         over a list whose only ready entry is the last (the longest walk).
//
// Run: build/default/bench/house_ads_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchEngine.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/networks/DefaultAds.h"
#include "engine/Input.h"

namespace {

engine::SpritePtr OnePixelSprite() {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->width = texture->height = 1;
    texture->pixels = {255, 255, 255, 255};
    return engine::Sprite::Create(texture, engine::Rect(0, 0, 1, 1), {0.5f, 0.5f});
}

// A house-ads adapter with `entries` entries of which the last `ready` have their image; no
// download is made.
std::unique_ptr<MobileAdsSDK::DefaultAds> HouseAds(int entries, int ready) {
    auto house = std::make_unique<MobileAdsSDK::DefaultAds>(
        MobileAdsSDK::BaseMobileAdsSDKManager::Instance());
    for (int i = 0; i < entries; ++i) {
        MobileAdsSDK::DefaultAdItem item;
        item.url = "com.brisk.app" + std::to_string(i);
        item.icon = "http://127.0.0.1:9/" + std::to_string(i) + ".png";
        if (i >= entries - ready) item.iconSprite = OnePixelSprite();
        house->defaultAdsList.push_back(std::move(item));
    }
    return house;
}

void BM_HouseAdShowAndTap(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine game(bench::Options(clock));
    auto house = HouseAds(3, 3);
    const engine::Vector2 middle{540, 1170};
    int closed = 0;
    for (auto _ : state) {
        house->ShowInter([&closed](bool) { ++closed; });
        game.input().Push(engine::InputEvent::TouchDown(1, middle));
        game.input().Push(engine::InputEvent::TouchUp(1, middle));
        clock->Advance(1.0 / 60);
        game.RunFrame();
    }
    if (closed != static_cast<int>(state.iterations())) state.SkipWithError("a show did not close");
}
BENCHMARK(BM_HouseAdShowAndTap);

void BM_HouseAdsInterLoaded(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine game(bench::Options(clock));
    auto house = HouseAds(static_cast<int>(state.range(0)), 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(house->InterLoaded());
}
BENCHMARK(BM_HouseAdsInterLoaded)->Arg(3)->Arg(50);

}  // namespace
