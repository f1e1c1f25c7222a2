// What the ironSource, Vungle, AdColony and Nimbus adapters have in common, with each one's
// own texts: the network-wide id that starts the SDK, the banner switch and position read at
// construction, and the answer of a show with nothing loaded.
#include <gtest/gtest.h>

#include "NetworkFixture.h"
#include "platform/adcolony/AdColony.h"
#include "platform/ironsource/IronSource.h"
#include "platform/nimbus/Nimbus.h"
#include "platform/vungle/Vungle.h"

namespace {

using MobileAdsSDK::AdvertiserType;
using network_testing::MakeAdapter;
using network_testing::Setting;
using platform::adsim::Placement;

// Whether the network's SDK was started, and with which id.
std::optional<std::string> StartedWith(AdvertiserType type) {
    // A started SDK yields its id and one that never started yields nullopt, so a caller can tell
    // "not started" from "started with an empty id" and can compare the result directly with the
    // optional id of a row.
    switch (type) {
        case AdvertiserType::Ironsource:
            if (platform::ironsource::IronSource::Initialized())
                return platform::ironsource::IronSource::AppKey();
            break;
        case AdvertiserType::Vungle:
            if (platform::vungle::Vungle::Initialized()) return platform::vungle::Vungle::AppId();
            break;
        case AdvertiserType::AdColony:
            if (platform::adcolony::Ads::Configured()) return platform::adcolony::Ads::AppId();
            break;
        case AdvertiserType::Nimbus:
            if (platform::nimbus::Nimbus::Initialized()) return platform::nimbus::Nimbus::GameId();
            break;
        default:
            break;
    }
    return std::nullopt;
}

// A setting whose network-wide id is `id` and whose other ids are valid.
MobileAdsSDK::AdvertiserSettings WithNetworkId(AdvertiserType type,
                                               const std::optional<std::string>& id) {
    // ironSource takes its network-wide id from slot 0, the other networks from slot 3. With id
    // "app", Vungle gets {"b", "i", "r", "app"} and ironSource {"app", "i", "r", "t"}. The weight
    // 4 is what the tests expect back from Weight().
    if (type == AdvertiserType::Ironsource) return Setting(type, {id, "i", "r", "t"}, 4);
    return Setting(type, {"b", "i", "r", id}, 4);
}

class NetworkAdapters : public network_testing::NetworkTest {};

TEST_F(NetworkAdapters, ABlankNetworkIdLeavesTheAdapterIdleWithOneError) {
    struct Case {
        AdvertiserType type;
        std::optional<std::string> id;
        bool blank;
        // Null means the adapter must stay idle without logging a line. Rows that are not blank
        // leave it empty, and it is then not read.
        const char* error;  // when blank
    };
    // The match on "disable" is case-sensitive and ignores surrounding spaces: "  disable " is
    // blank, while "Disable" is an ordinary id and starts the SDK. Nimbus gives "disable" no
    // special meaning.
    const Case cases[] = {
        {AdvertiserType::Ironsource, "disable", true, "IronsourceAdsManager gameId is blank."},
        {AdvertiserType::Ironsource, "", true, "IronsourceAdsManager gameId is blank."},
        {AdvertiserType::Ironsource, std::nullopt, true, "IronsourceAdsManager gameId is blank."},
        {AdvertiserType::Ironsource, "  disable ", true, "IronsourceAdsManager gameId is blank."},
        {AdvertiserType::Ironsource, "Disable", false, ""},
        {AdvertiserType::Vungle, "disable", true, "VungleAdsManager gameId is blank."},
        {AdvertiserType::Vungle, "", true, "VungleAdsManager gameId is blank."},
        {AdvertiserType::Vungle, "Disable", false, ""},
        {AdvertiserType::AdColony, "disable", true, "AdcolonyAdsManager gameId is blank."},
        {AdvertiserType::AdColony, std::nullopt, true, "AdcolonyAdsManager gameId is blank."},
        {AdvertiserType::AdColony, "Disable", false, ""},
        // Only the empty game id stops the Nimbus adapter, silently.
        {AdvertiserType::Nimbus, "", true, nullptr},
        {AdvertiserType::Nimbus, "disable", false, ""},
        {AdvertiserType::Nimbus, "Disable", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MobileAdsSDK::AdvertiserTypeName(c.type) + " id '" + c.id.value_or("<unset>") +
                     "'");
        network_testing::ResetSdks();
        log.lines.clear();
        Pref("DISABLE_BANNER_ADS", "false");
        auto adapter = MakeAdapter(c.type, WithNetworkId(c.type, c.id));
        // A load takes 0.5 s, so after two seconds any ad requested by an adapter that should be
        // idle would show up in the checks below.
        t.StepSeconds(2);
        if (!c.blank) {
            // The id must reach the SDK unchanged, including its capital letter.
            EXPECT_EQ(StartedWith(c.type), c.id);
            EXPECT_EQ(adapter->Weight(), 4);
            continue;
        }
        EXPECT_EQ(StartedWith(c.type), std::nullopt);
        EXPECT_FALSE(adapter->InterLoaded());
        EXPECT_FALSE(adapter->RewardLoaded());
        EXPECT_FALSE(adapter->BannerLoaded());
        if (c.error) {
            // Comparing the whole list proves that the error is logged once and that nothing else
            // is logged during the two seconds.
            EXPECT_EQ(log.lines,
                      (std::vector<std::string>{"[Error] Google: " + std::string(c.error)}));
            // The error does not cost the adapter its weight: it still reports the configured 4
            // although its SDK was never started. Nimbus, in the branch below, reports 0 instead.
            EXPECT_EQ(adapter->Weight(), 4);
        } else {
            EXPECT_TRUE(log.lines.empty());
            EXPECT_EQ(adapter->Weight(), 0) << "an idle Nimbus adapter has no weight";
        }
    }
}

TEST_F(NetworkAdapters, AShowWithNothingLoadedFailsAtOnceWithItsNetworksMessage) {
    // The texts are compared character by character, so trailing spaces and the four dots of
    // AdColony's banner text are part of the expectation.
    struct Case {
        AdvertiserType type;
        const char* inter;
        const char* reward;
        const char* banner;
    };
    const Case cases[] = {
        {AdvertiserType::Ironsource, "IronsourceAdsManager is not ready yet.",
         "IronsourceAdsManager reward not loaded. ", "IronsourceAdsManager banner not loaded. "},
        {AdvertiserType::Vungle, "VungleAdsManager inter not loaded. ",
         "VungleAdsManager reward not loaded. ", "VungleAdsManager banner not loaded. "},
        // AdColony too calls the interstitial's callback with false: the game waits for it.
        {AdvertiserType::AdColony, "AdcolonyAdsManager inter not loaded. ",
         "AdcolonyAdsManager reward not loaded. ", "AdcolonyAdsManager banner not loaded.... "},
        {AdvertiserType::Nimbus, "NimbusAdsManager inter not loaded. ",
         "NimbusAdsManager reward not loaded. ", "NimbusAdsManager banner not loaded. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MobileAdsSDK::AdvertiserTypeName(c.type));
        network_testing::ResetSdks();
        auto adapter = MakeAdapter(c.type, WithNetworkId(c.type, "app"));
        // Construction can log as well, as Nimbus does with its game id, so the recorder is
        // emptied here. Otherwise the exact comparison of three lines below would fail.
        log.lines.clear();
        journal.calls.clear();
        // Before the first frame nothing has loaded.
        EXPECT_FALSE(adapter->ShowInter(journal.Close()));
        // A failed reward show answers both callbacks, the close first and the reward second. A
        // Nimbus show that finishes calls them the other way round.
        EXPECT_FALSE(adapter->ShowReward(journal.Close(), journal.Reward()));
        EXPECT_FALSE(adapter->ShowBanner());
        // The first "close false" comes from ShowInter and the second from ShowReward. No time has
        // been stepped since the calls, so the answers must be given before the show methods
        // return.
        EXPECT_EQ(journal.calls,
                  (std::vector<std::string>{"close false", "close false", "reward false '' 0"}));
        EXPECT_EQ(log.lines,
                  (std::vector<std::string>{"[Error] Google: " + std::string(c.inter),
                                            "[Error] Google: " + std::string(c.reward),
                                            "[Error] Google: " + std::string(c.banner)}));
        // Absent callbacks are allowed.
        EXPECT_FALSE(adapter->ShowInter(nullptr));
        EXPECT_FALSE(adapter->ShowReward(nullptr, nullptr));
        // Eight seconds cover a load of 0.5 s plus a viewing of 5 s. Had a refused show been kept
        // and started once its ad loaded, its callbacks would have added lines to the three
        // already recorded.
        t.StepSeconds(8);
        EXPECT_EQ(journal.calls.size(), 3u) << "nothing more comes later";
    }
}

TEST_F(NetworkAdapters, TheBannerGoesWhereTheStoredPositionSaysAndWaitsHiddenUntilShown) {
    struct Case {
        AdvertiserType type;
        const char* position;
        Placement placement;
    };
    // Only "0" means top. "1" means bottom, and so does a value outside the two known ones, for
    // which "5" stands. Vungle has no rows, as its contract case expects no banner to load.
    const Case cases[] = {
        {AdvertiserType::Ironsource, "0", Placement::Top},
        {AdvertiserType::Ironsource, "1", Placement::Bottom},
        {AdvertiserType::Ironsource, "5", Placement::Bottom},
        {AdvertiserType::AdColony, "0", Placement::Top},
        {AdvertiserType::AdColony, "1", Placement::Bottom},
        {AdvertiserType::AdColony, "5", Placement::Bottom},
        {AdvertiserType::Nimbus, "0", Placement::Top},
        {AdvertiserType::Nimbus, "1", Placement::Bottom},
        {AdvertiserType::Nimbus, "5", Placement::Bottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MobileAdsSDK::AdvertiserTypeName(c.type) + " at " + c.position);
        network_testing::ResetSdks();
        // Both preferences must be stored before MakeAdapter, because the adapter takes its switch
        // and position while it is being constructed.
        Pref("DISABLE_BANNER_ADS", "false");
        Pref("BANNER_POSITION", c.position);
        auto adapter = MakeAdapter(c.type, WithNetworkId(c.type, "app"));
        (void)adapter->BannerLoaded();  // the Nimbus SDK prepares a placement once asked for
        t.StepSeconds(2);
        // The rest of the row needs a loaded banner. A failed ASSERT leaves the whole test, so the
        // remaining rows are then not run.
        ASSERT_TRUE(adapter->BannerLoaded());
        EXPECT_TRUE(sim().OnScreen().empty()) << "a banner that loads unasked is hidden";
        EXPECT_TRUE(adapter->ShowBanner());
        // This guards the index 0 on the next line and also proves that one show puts up a single
        // ad.
        ASSERT_EQ(sim().OnScreen().size(), 1u);
        EXPECT_EQ(sim().OnScreen()[0].placement, c.placement);
        adapter->HideBanner();
        EXPECT_TRUE(sim().OnScreen().empty());
        EXPECT_TRUE(adapter->BannerLoaded()) << "a hidden banner stays loaded";
        adapter->HideBanner();  // harmless twice
    }
}

TEST_F(NetworkAdapters, BannersSwitchedOffAtConstructionStayOffForTheProcess) {
    // The unit is the simulator's key for the banner and is used to count load requests.
    // ironSource's key is built on the network id "app", while the other two use "b", the banner
    // id that WithNetworkId puts in slot 0.
    struct Case {
        AdvertiserType type;
        platform::adsim::UnitKey bannerUnit;
        bool banner;  // the network ignores the switch
    };
    const Case cases[] = {
        {AdvertiserType::Ironsource,
         {"ironSource", platform::adsim::Format::Banner, "app/banner"},
         false},
        {AdvertiserType::AdColony, platform::adcolony::Ads::UnitOf("b", true), false},
        {AdvertiserType::Nimbus, platform::nimbus::Nimbus::UnitOf("b"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MobileAdsSDK::AdvertiserTypeName(c.type));
        network_testing::ResetSdks();
        Pref("DISABLE_BANNER_ADS", "true");
        auto adapter = MakeAdapter(c.type, WithNetworkId(c.type, "app"));
        // Turning banners back on after construction must change nothing for ironSource and
        // AdColony. An adapter that read the preference again on each call would load a banner
        // here and fail the count below.
        Pref("DISABLE_BANNER_ADS", "false");  // too late
        (void)adapter->BannerLoaded();
        t.StepSeconds(2);
        EXPECT_EQ(adapter->BannerLoaded(), c.banner);
        // The count separates "never requested" from "requested but not reported": a switched-off
        // network must not ask for a banner at all, and Nimbus must ask once even though
        // BannerLoaded is called twice.
        EXPECT_EQ(sim().LoadCount(c.bannerUnit), c.banner ? 1 : 0);
        EXPECT_EQ(adapter->ShowBanner(), c.banner);
        // For the switched-off networks this hides a banner that was never shown, which must be
        // harmless. For Nimbus it takes down the one just shown.
        adapter->HideBanner();
        EXPECT_TRUE(sim().OnScreen().empty());
    }
}

}  // namespace
