// ScriptedAdSource: an ad source that does what the test says. It keeps to the contract that
// every real source keeps: a show of a format that is not loaded fails at once (the close
// callback with false, then for a video the reward callback with false, "" and 0); a show that
// starts holds the callbacks until the test closes it, and the ad is used up.
//
//     testing_support::AdJournal journal;
//     testing_support::ScriptedAdSource admob(AdvertiserType::Admob, 1, &journal);
//     admob.interLoaded = true;
//     kit.adsManagers.push_back(...);     // share it with the kit
//     kit.ShowInterstitial(callback);     // admob.HasPendingInter() is now true
//     admob.CloseInter();                 // callback(true)
//
// Every call is counted, and written to the journal (when one is given) as "Admob ShowInter",
// so a test can check the order of calls across sources.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ads/core/IAdsManager.h"

namespace testing_support {

/// The calls of several sources, in the order they came.
struct AdJournal {
    std::vector<std::string> entries;
};

class ScriptedAdSource : public MobileAdsSDK::IAdsManager {
  public:
    enum class Call {
        BannerLoaded,
        InterLoaded,
        RewardLoaded,
        ShowBanner,
        HideBanner,
        ShowInter,
        ShowReward,
        IsAdsType,
        Weight,
    };
    static constexpr int kCallKinds = 9;

    /// What a show of a loaded ad does.
    enum class OnShow {
        Hold,         // starts the ad and keeps the callbacks until the test closes it
        CloseAtOnce,  // the ad is watched and closed inside the call (a video earns its reward)
        ExpireAtShow  // the ad expired between the query and the show: fails like one not loaded
    };

    /// What a closed video reports before its close.
    enum class RewardOutcome {
        Earned,   // the reward callback with true and the scripted type and amount
        Skipped,  // the reward callback with false, "" and 0
        Silent    // no reward callback: networks that report only earned rewards
    };

    /// How a held show ends when the test closes it: as it should, not at all (the callbacks
    /// are dropped), with every callback twice, or late (kept until DeliverLate).
    enum class Fault { None, Silent, Twice, Late };

    ScriptedAdSource(MobileAdsSDK::AdvertiserType type, int weight, AdJournal* journal = nullptr)
        : type_(type), weight_(weight), journal_(journal) {}

    // The script.
    bool bannerLoaded = false;
    bool interLoaded = false;
    bool rewardLoaded = false;
    OnShow onShow = OnShow::Hold;
    Fault fault = Fault::None;
    std::string rewardType = "coins";
    float rewardAmount = 1.0f;

    // IAdsManager.
    bool BannerLoaded() override;
    bool InterLoaded() override;
    bool RewardLoaded() override;
    bool ShowBanner() override;
    void HideBanner() override;
    bool ShowInter(MobileAdsSDK::AdsEventHandler callback) override;
    bool ShowReward(MobileAdsSDK::AdsEventHandler callback,
                    MobileAdsSDK::RewardEventHandler rewardCallback) override;
    MobileAdsSDK::AdvertiserType IsAdsType() override;
    int Weight() override;

    // The user's side.
    [[nodiscard]] bool HasPendingInter() const { return pendingInter_; }
    [[nodiscard]] bool HasPendingReward() const { return pendingReward_; }
    /// Closes the interstitial being shown: its callback gets true. False if none was shown.
    bool CloseInter();
    /// Closes the video being shown: the reward callback as `outcome` says, then the close
    /// callback with true. False if none was shown.
    bool CloseReward(RewardOutcome outcome = RewardOutcome::Earned);

    /// Makes the calls that Fault::Late kept; how many there were.
    int DeliverLate();

    // What happened.
    /// Closes that the faults dropped, doubled or delayed.
    [[nodiscard]] int silentCloses() const { return silentCloses_; }
    [[nodiscard]] int doubledCloses() const { return doubledCloses_; }
    [[nodiscard]] int lateCloses() const { return lateCloses_; }
    [[nodiscard]] int Count(Call call) const { return counts_[static_cast<std::size_t>(call)]; }
    [[nodiscard]] bool bannerVisible() const { return bannerVisible_; }
    /// Shows that came while another of the same format was still open; the source then holds
    /// the new callbacks, as real sources do, and the old ones are never called.
    [[nodiscard]] int replacedShows() const { return replacedShows_; }
    /// Shows of a format whose last loaded query did not answer true (or that came without a
    /// query since the last show): the kit must ask before every show.
    [[nodiscard]] int unaskedShows() const { return unaskedShows_; }

  private:
    void Record(Call call);
    // Whether the last query of the format answered true since its last show; a show takes it.
    bool TakeAnswer(bool& answer);

    MobileAdsSDK::AdvertiserType type_;
    int weight_;
    AdJournal* journal_;
    std::array<int, kCallKinds> counts_{};
    bool bannerVisible_ = false;
    bool pendingInter_ = false;
    bool pendingReward_ = false;
    int replacedShows_ = 0;
    int unaskedShows_ = 0;
    bool bannerAnswer_ = false;
    bool interAnswer_ = false;
    bool rewardAnswer_ = false;
    // The callbacks of a close as `fault` says; the reward (if any) first.
    void Finish(MobileAdsSDK::AdsEventHandler done, std::function<void()> reward);

    int silentCloses_ = 0;
    int doubledCloses_ = 0;
    int lateCloses_ = 0;
    std::vector<std::function<void()>> late_;
    MobileAdsSDK::AdsEventHandler interCallback_;
    MobileAdsSDK::AdsEventHandler rewardClose_;
    MobileAdsSDK::RewardEventHandler rewardCallback_;
};

}  // namespace testing_support
