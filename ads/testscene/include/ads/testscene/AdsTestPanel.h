// AdsTestPanel: the live view of the ad kit on its test screen, for the person pressing the
// buttons. Every frame it shows, in the labels the scene gives it:
//
//   status     whether the kit has started, its mediation mode, test-ads and log switches, and
//              the interstitial gap and level gate in force
//   columns    one row per registered source in registration order, then the house ads: the
//              network, its weight, and whether a banner, an interstitial and a rewarded video
//              are loaded ("ready" or "-")
//   outcomes   the last outcomes the kit reported to its analytics listeners, newest first,
//              numbered from the screen's start ("#3 SuccessInter  TotalInterAds: 6 - ...")
//
// It hears the outcomes through a listener of its own, added when it starts and removed when it
// goes; it only reads the kit and never changes what a request does. A label the scene leaves
// out is not drawn.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace MobileAdsSDK {

class IAnalyticListener;

class AdsTestPanel : public engine::Component {
  public:
    /// How many outcomes the panel keeps.
    static constexpr std::size_t kOutcomesShown = 8;

    /// One reported outcome.
    struct Outcome {
        int number = 0;  // 1 for the first the panel heard
        std::string action;
        std::string message;
    };

    // Objects with a Text, set in the scene.
    engine::ObjectRef status;
    /// The source table, one Text per column, one line per row (header line included).
    engine::ObjectRef networks;
    engine::ObjectRef weights;
    engine::ObjectRef banners;
    engine::ObjectRef inters;
    engine::ObjectRef rewards;
    engine::ObjectRef outcomes;

    /// What the panel heard, newest first.
    [[nodiscard]] const std::deque<Outcome>& heard() const { return heard_; }

    /// Fields: the names of the objects above ("status", "networks", ...), each optional.
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    class Listener;
    void Hear(const std::string& action, const std::string& message);

    std::shared_ptr<Listener> listener_;
    std::deque<Outcome> heard_;
    int count_ = 0;
    // The labels' texts as built this frame, kept so that their capacity is reused.
    std::string statusText_;
    std::string columnTexts_[5];  // networks, weights, banners, inters, rewards
    std::string outcomesText_;
};

}  // namespace MobileAdsSDK
