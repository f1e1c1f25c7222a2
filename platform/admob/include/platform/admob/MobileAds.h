// The AdMob SDK as the adapter uses it: a banner view, an interstitial, the process's one
// rewarded-video object and an empty ad request. The ads come from the ad-network simulator
// (network "AdMob"); the SDK's events are delivered on a thread of its own, the delivery
// thread, never on the thread that called it, so an app must hand them over to its own thread.
//
//     auto inter = std::make_shared<platform::admob::InterstitialAd>("unit-id");
//     inter->OnAdLoaded.Add([] { /* on the delivery thread */ });
//     inter->LoadAd(platform::admob::AdRequest::Builder().Build());
//     ...
//     if (inter->IsLoaded()) inter->Show();
//
// Ad objects are made with std::make_shared (their events reach them through weak handles)
// and are used from the engine's thread; handlers are added before the first load. Dropping an
// ad object cancels what it has not yet reported. `FlushEvents()` lets a test wait until the
// delivery thread has run every event raised so far.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/adsim/Simulator.h"

namespace platform::admob {

namespace detail {
/// Runs `task` on the delivery thread, after every task posted before it.
void Deliver(std::function<void()> task);
}  // namespace detail

/// Waits until the delivery thread has run every event raised before the call. Not to be
/// called from a handler.
void FlushEvents();

/// An SDK event: handlers added on the engine's thread, called on the delivery thread.
template <typename... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;
    void Add(Handler handler) { handlers_.push_back(std::move(handler)); }
    /// Hands the handlers as they are now, with `args`, to the delivery thread.
    void Raise(Args... args) const {
        if (handlers_.empty()) return;
        detail::Deliver([handlers = handlers_, args...] {
            for (const Handler& handler : handlers)
                handler(args...);
        });
    }

  private:
    std::vector<Handler> handlers_;
};

/// The SDK's process-wide settings.
class MobileAds {
  public:
    /// The player's privacy (child-directed treatment, non-personalised ads, the consent
    /// strings) as the app last told it: honoured by every later request.
    static void SetPrivacy(const adsim::Privacy& privacy) {
        adsim::PrivacyTable::Set("AdMob", privacy);
    }
    [[nodiscard]] static adsim::Privacy Privacy() { return adsim::PrivacyTable::Of("AdMob"); }
    /// Ads priced below `micros` (of a US dollar) are not taken; 0: no floor.
    static void SetPriceFloor(std::int64_t micros) { adsim::PriceFloors::Set("AdMob", micros); }
};

/// An ad request; this app sends every request empty.
class AdRequest {
  public:
    class Builder {
      public:
        [[nodiscard]] AdRequest Build() const { return AdRequest{}; }
    };
};

struct AdFailedToLoadEventArgs {
    std::string Message;
};

/// What a rewarded video's rewarded event carries: the reward set up for the ad unit.
struct Reward {
    /// The name of this kind of record.
    static constexpr const char* kKindName = "Reward";
    std::string Type;
    double Amount = 0.0;
};

enum class AdSize { Banner, SmartBanner };

/// Banner position codes, horizontally centred.
inline constexpr int kPositionTop = 0;
inline constexpr int kPositionBottom = 1;

/// What a banner view and an interstitial share: their unit, their ad in the simulator, and
/// the events of an ad's life.
class AdObject : public std::enable_shared_from_this<AdObject> {
  public:
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;
    virtual ~AdObject();

    AdEvent<> OnAdLoaded;
    AdEvent<AdFailedToLoadEventArgs> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;

    void LoadAd(const AdRequest& request);

  protected:
    AdObject(std::string adUnitId, int format) : adUnitId_(std::move(adUnitId)), format_(format) {}
    /// On the engine's thread when the ad has loaded, before the loaded event is raised.
    virtual void Loaded() {}
    [[nodiscard]] adsim::Simulator* sim() const;

    std::string adUnitId_;
    int format_;
    std::weak_ptr<adsim::Simulator> sim_;
    std::uint64_t ad_ = 0;
};

/// A banner view. It comes on screen as soon as it has loaded; Hide and Show move it off and
/// on. An unknown position code is drawn at the bottom.
class BannerView : public AdObject {
  public:
    BannerView(std::string adUnitId, AdSize size, int position);

    void Show();
    void Hide();

    [[nodiscard]] AdSize size() const { return size_; }
    [[nodiscard]] int position() const { return position_; }

  private:
    void Loaded() override;

    AdSize size_;
    int position_;
    bool loaded_ = false;
    bool hidden_ = false;
};

class InterstitialAd : public AdObject {
  public:
    explicit InterstitialAd(std::string adUnitId);

    [[nodiscard]] bool IsLoaded() const;
    /// Shows the loaded ad; does nothing when none is loaded.
    void Show();
};

/// The process's one rewarded-video object (one per running engine here).
class RewardBasedVideoAd {
  public:
    [[nodiscard]] static RewardBasedVideoAd& Instance();

    AdEvent<Reward> OnAdRewarded;
    AdEvent<> OnAdLoaded;
    AdEvent<> OnAdClosed;
    AdEvent<AdFailedToLoadEventArgs> OnAdFailedToLoad;

    /// Loads a video of `adUnitId`; a load in flight or a loaded video is replaced.
    void LoadAd(const AdRequest& request, const std::string& adUnitId);
    [[nodiscard]] bool IsLoaded() const;
    void Show();

  private:
    RewardBasedVideoAd() = default;
    void Reset();

    std::weak_ptr<adsim::Simulator> sim_;
    std::string adUnitId_;
    std::uint64_t ad_ = 0;
};

}  // namespace platform::admob
