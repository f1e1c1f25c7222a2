// The Audience Network SDK as the adapter uses it: start, test devices, a banner view, an
// interstitial and a rewarded video. The ads come from the ad-network simulator (network
// "Facebook"). An ad object calls back only once it is registered with a host object: its
// callbacks are queued on that object and run during the object's per-frame update, one at a
// time on the engine's thread.
//
//     auto inter = std::make_shared<platform::audience::InterstitialAd>("placement");
//     inter->Register(hostObject);
//     inter->InterstitialAdDidLoad = [] { ... };
//     inter->LoadAd();
//     ...
//     if (inter->IsValid()) inter->Show();
//     inter->Dispose();
//
// Ad objects are made with std::make_shared. A disposed object reports nothing more and leaves
// the screen; a dropped one still delivers what it had queued.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

#include "platform/adsim/Simulator.h"

namespace platform::audience {

class AudienceNetworkAds {
  public:
    /// Starts the SDK; later calls change nothing.
    static void Initialize();
    [[nodiscard]] static bool IsInitialized();
};

class AdSettings {
  public:
    /// Marks the device `deviceIdHash` as a test device.
    static void AddTestDevice(const std::string& deviceIdHash);
    [[nodiscard]] static const std::vector<std::string>& TestDevices();
    /// The player's privacy as the app last told it: honoured by every later load.
    static void SetPrivacy(const adsim::Privacy& privacy) {
        adsim::PrivacyTable::Set("Facebook", privacy);
    }
    [[nodiscard]] static adsim::Privacy Privacy() { return adsim::PrivacyTable::Of("Facebook"); }
    /// Ads priced below `micros` (of a US dollar) are not taken; 0: no floor.
    static void SetPriceFloor(std::int64_t micros) { adsim::PriceFloors::Set("Facebook", micros); }
};

enum class AdSize { BANNER_HEIGHT_50 };
enum class AdPosition { TOP, BOTTOM };

/// The per-frame queue of a host object: runs the callbacks of the ad objects registered with
/// it. Added to the host by the first registration.
class AdHost : public engine::Component {
  public:
    void Update() override;
    void Queue(std::function<void()> callback) { queued_.push_back(std::move(callback)); }

  private:
    std::vector<std::function<void()>> queued_;
};

/// What the three kinds of ad object share: the placement, the simulator's ad, the host.
class AudienceAd : public std::enable_shared_from_this<AudienceAd> {
  public:
    AudienceAd(const AudienceAd&) = delete;
    AudienceAd& operator=(const AudienceAd&) = delete;
    virtual ~AudienceAd();

    /// Makes the host's per-frame update deliver this object's callbacks.
    void Register(engine::Object& host);
    void LoadAd();
    /// Loaded, not yet shown, not expired and not disposed.
    [[nodiscard]] virtual bool IsValid() const;
    /// Forgets the ad: no more callbacks, off the screen.
    void Dispose();

    [[nodiscard]] const std::string& placementId() const { return placementId_; }

  protected:
    AudienceAd(std::string placementId, int format);

    /// Queues `callback` of this object (a callback field of `Derived`) on the host.
    template <typename Derived, typename... Args>
    void Raise(std::function<void(Args...)> Derived::*callback, Args... args) {
        engine::ComponentRef<AdHost> host = host_;
        if (!host) return;
        // The queued call holds the object: an app that drops it still hears what it had
        // raised (its close, say), as from the SDK's native object; a disposed one does not.
        auto self = std::static_pointer_cast<Derived>(shared_from_this());
        host->Queue([self, callback, args...] {
            if (!self->disposed_ && self.get()->*callback) (self.get()->*callback)(args...);
        });
    }
    /// The show events of a full-screen ad, raised as the callbacks named.
    template <typename Derived>
    [[nodiscard]] adsim::ShowHandlers FullScreenHandlers(std::function<void()> Derived::*impression,
                                                         std::function<void()> Derived::*click,
                                                         std::function<void()> Derived::*close,
                                                         std::function<void()> Derived::*destroyed);
    /// Shows the valid ad with `handlers`; false when it is not valid.
    bool ShowFullScreen(adsim::ShowHandlers handlers);
    virtual void OnLoaded() = 0;
    virtual void OnFailed(const std::string& error) = 0;

    [[nodiscard]] adsim::Simulator* sim() const;

    std::string placementId_;
    int format_;
    std::weak_ptr<adsim::Simulator> sim_;
    engine::ComponentRef<AdHost> host_;
    std::uint64_t ad_ = 0;
    bool loaded_ = false;
    bool disposed_ = false;
};

class AdView : public AudienceAd {
  public:
    AdView(std::string placementId, AdSize size);

    std::function<void()> AdViewDidLoad;
    std::function<void(std::string error)> AdViewDidFailWithError;
    std::function<void()> AdViewWillLogImpression;
    std::function<void()> AdViewDidClick;

    /// A loaded view stays valid until disposed.
    [[nodiscard]] bool IsValid() const override;
    /// Puts the loaded view on screen at `position`; false when it is not loaded.
    bool Show(AdPosition position);

  private:
    void OnLoaded() override { Raise(&AdView::AdViewDidLoad); }
    void OnFailed(const std::string& error) override {
        Raise(&AdView::AdViewDidFailWithError, error);
    }
    bool impressionLogged_ = false;
};

class InterstitialAd : public AudienceAd {
  public:
    explicit InterstitialAd(std::string placementId);

    std::function<void()> InterstitialAdDidLoad;
    std::function<void(std::string error)> InterstitialAdDidFailWithError;
    std::function<void()> InterstitialAdWillLogImpression;
    std::function<void()> InterstitialAdDidClick;
    std::function<void()> InterstitialAdDidClose;
    std::function<void()> InterstitialAdActivityDestroyed;

    /// Shows the loaded ad; false when it is not valid.
    bool Show();

  private:
    void OnLoaded() override { Raise(&InterstitialAd::InterstitialAdDidLoad); }
    void OnFailed(const std::string& error) override {
        Raise(&InterstitialAd::InterstitialAdDidFailWithError, error);
    }
};

class RewardedVideoAd : public AudienceAd {
  public:
    explicit RewardedVideoAd(std::string placementId);

    std::function<void()> RewardedVideoAdDidLoad;
    std::function<void(std::string error)> RewardedVideoAdDidFailWithError;
    std::function<void()> RewardedVideoAdWillLogImpression;
    std::function<void()> RewardedVideoAdDidClick;
    std::function<void()> RewardedVideoAdDidClose;
    std::function<void()> RewardedVideoAdActivityDestroyed;
    /// The network's server validated the reward of a video watched to the end.
    std::function<void()> RewardedVideoAdDidSucceed;
    /// The reward was not validated, or the server did not answer.
    std::function<void()> RewardedVideoAdDidFail;

    bool Show();

  private:
    void OnLoaded() override { Raise(&RewardedVideoAd::RewardedVideoAdDidLoad); }
    void OnFailed(const std::string& error) override {
        Raise(&RewardedVideoAd::RewardedVideoAdDidFailWithError, error);
    }
};

}  // namespace platform::audience
