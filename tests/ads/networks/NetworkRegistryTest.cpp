// A network that only this test defines, registered like the shipped ones: the kit adds its
// default entry, reads its keys under its own name, makes its adapter and serves its ads; and
// the preference store the kit is given is the one it reads.
#include <gtest/gtest.h>

#include <memory>

#include "KitFixture.h"
#include "ads/core/AdSettings.h"
#include "ads/core/NetworkRegistry.h"
#include "ads/core/StorePref.h"
#include "ads/networks/MobileAdsSDKManager.h"
#include "engine/PlayerPrefs.h"
#include "support/ScriptedAdSource.h"

namespace {

using MobileAdsSDK::AdvertiserSettings;
using MobileAdsSDK::AdvertiserType;
using MobileAdsSDK::BaseMobileAdsSDKManager;
using MobileAdsSDK::InfoAdsType;
using MobileAdsSDK::NetworkDescription;
using MobileAdsSDK::NetworkRegistry;
using MobileAdsSDK::StorePref;
using testing_support::ScriptedAdSource;
using testing_support::TestEngine;

// No name belongs to this value until it is registered: without a registration AdvertiserTypeName
// gives "42".
constexpr AdvertiserType kPigeon = static_cast<AdvertiserType>(42);

// The test's network, registered while it lives.
struct PigeonNetwork {
    // It stays null until the kit calls the factory, so a non-null source proves that the adapter
    // was made. `madeFrom` is a copy of the entry the factory was given.
    std::shared_ptr<ScriptedAdSource> source;
    AdvertiserSettings madeFrom;

    PigeonNetwork() {
        NetworkDescription network;
        network.type = kPigeon;
        network.name = "Pigeon";
        // The four ids carry only labels. Their values are expected to come from the stored
        // preferences.
        network.defaultEntry.emplace(
            kPigeon, "https://pigeon.example", "USE_PIGEON",
            std::vector<MobileAdsSDK::AdvertiserId>{
                MobileAdsSDK::AdvertiserId("Banner ID"), MobileAdsSDK::AdvertiserId("Inter ID"),
                MobileAdsSDK::AdvertiserId("Reward ID"), MobileAdsSDK::AdvertiserId("App ID")});
        // Each slot is tied to the key part under which its id is stored. With the name "Pigeon"
        // on Android, the banner slot reads "Android_Pigeon_BannerId".
        network.slotKeys = {{InfoAdsType::BannerId, &StorePref::BANNER_ID},
                            {InfoAdsType::InterId, &StorePref::INTER_ID},
                            {InfoAdsType::RewardId, &StorePref::REWARD_ID},
                            {InfoAdsType::AppId, &StorePref::APP_ID}};
        network.addedLog = " add PigeonAds ===================";
        // The factory captures `this`, so the object must not be copied or moved while it is
        // registered. The destructor ends the registration before the members go away.
        network.factory = [this](const AdvertiserSettings& entry, BaseMobileAdsSDKManager&) {
            madeFrom = entry;
            source = std::make_shared<ScriptedAdSource>(kPigeon, entry.weight);
            // Everything counts as loaded from the start, so the shows in the test need no load to
            // be scripted or waited for.
            source->interLoaded = source->rewardLoaded = source->bannerLoaded = true;
            return source;
        };
        EXPECT_TRUE(NetworkRegistry::Register(std::move(network)));
    }
    // The first test also unregisters the type itself, so this can be the second call for the same
    // type.
    ~PigeonNetwork() { NetworkRegistry::Unregister(kPigeon); }
};

class NetworkRegistryTest : public kit_testing::KitTest {};

TEST_F(NetworkRegistryTest, ANetworkDefinedOutsideTheKitIsAddedReadMadeAndServes) {
    PigeonNetwork pigeon;
    // The asset lists no networks, so Pigeon's entry can come only from the default entry in its
    // registration.
    kit_testing::KitAssets assets(R"({"advertiserSettings": []})");
    TestEngine t(assets.On("android-phone"));
    kit_testing::LogRecorder log;
    // The keys have to be stored before InitSDK, which reads them while it builds the adapters.
    // Weight is stored as the text "3" and must arrive as the number 3.
    for (const auto& [suffix, value] : {std::pair{"UseSDK", "true"},
                                        {"Weight", "3"},
                                        {"BannerId", "pb"},
                                        {"InterId", "pi"},
                                        {"RewardId", "pr"},
                                        {"AppId", "pa"}})
        engine::PlayerPrefs::SetString(std::string("Android_Pigeon_") + suffix, value);

    MobileAdsSDK::MobileAdsSDKManager::InitSDK(true);
    BaseMobileAdsSDKManager& kit = BaseMobileAdsSDKManager::Instance();

    // Its default entry went last into the list, and its keys were read under its name.
    ASSERT_TRUE(pigeon.source);
    EXPECT_EQ(pigeon.madeFrom.advertiser, kPigeon);
    EXPECT_EQ(pigeon.madeFrom.preprocessorDirective, "USE_PIGEON");
    EXPECT_EQ(pigeon.madeFrom.weight, 3);
    for (const auto& [slot, id] : {std::pair{InfoAdsType::BannerId, "pb"},
                                   {InfoAdsType::InterId, "pi"},
                                   {InfoAdsType::RewardId, "pr"},
                                   {InfoAdsType::AppId, "pa"}})
        EXPECT_EQ(pigeon.madeFrom.Data(slot), id);
    EXPECT_EQ(StorePref::AdvertiserKey(kPigeon, StorePref::BANNER_ID), "Android_Pigeon_BannerId");
    // The logged line is a common prefix followed directly by the registered `addedLog`, which is
    // why that text starts with a space.
    EXPECT_TRUE(
        log.Has("[Warning] Google: =================== AdsSDK 6 add PigeonAds "
                "==================="));
    // Pigeon is the only network that gets an adapter here, and the check guards the index below.
    // The pointer comparison then shows that the kit uses the very object the factory returned.
    ASSERT_EQ(kit.adsManagers.size(), 1u);
    EXPECT_EQ(kit.adsManagers[0], pigeon.source);

    // Its ads are served.
    kit.ShowBanner();
    EXPECT_TRUE(pigeon.source->bannerVisible());
    // The flag starts false and takes the callback's own value, so it ends true only if the
    // callback ran and reported success. The scripted source keeps the show pending until
    // CloseInter.
    bool closed = false;
    kit.ShowInterstitial([&](bool ok) { closed = ok; });
    ASSERT_TRUE(pigeon.source->HasPendingInter());
    EXPECT_TRUE(pigeon.source->CloseInter());
    EXPECT_TRUE(closed);
    bool rewarded = false;
    kit.ShowRewardedVideo([](bool) {}, [&](bool ok, const std::string&, float) { rewarded = ok; });
    ASSERT_TRUE(pigeon.source->HasPendingReward());
    EXPECT_TRUE(pigeon.source->CloseReward());
    EXPECT_TRUE(rewarded);

    // The asset names it too, and an unregistered network's name is its number again.
    const auto parsed = MobileAdsSDK::AdSettings::Parse(
        R"({"advertiserSettings": [{"advertiser": "Pigeon"}]})", "asset");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->advertiserSettings->at(0).advertiser, kPigeon);
    // The asset has to be parsed before this point, since the name "Pigeon" can be resolved only
    // while the network is registered.
    NetworkRegistry::Unregister(kPigeon);
    EXPECT_EQ(MobileAdsSDK::AdvertiserTypeName(kPigeon), "42");
}

TEST_F(NetworkRegistryTest, TheKitReadsAndWritesTheStoreItIsGiven) {
    TestEngine t;
    auto given = engine::PrefsStore::InMemory();
    (void)given->SetString("TIME_ADS", "7");
    // The kit is handed a plain pointer, so `given` keeps ownership and must live until the kit is
    // switched away from it.
    StorePref::UseStore(given.get());
    EXPECT_EQ(StorePref::TimeShowAds(), 7);
    StorePref::SetLevelShowAds(4);
    // Numbers are stored as text: the 4 is written as "4", just as the "7" above was read as 7.
    EXPECT_EQ(given->GetString("LEVEL_ADS"), "4");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("LEVEL_ADS")) << "the engine's store is untouched";
    // Null selects the engine's store again. This must happen before `given` is destroyed at the
    // end of the test, or the kit would be left with a dangling pointer.
    StorePref::UseStore(nullptr);
    EXPECT_EQ(StorePref::TimeShowAds(), 15) << "back on the engine's store";
}

}  // namespace
