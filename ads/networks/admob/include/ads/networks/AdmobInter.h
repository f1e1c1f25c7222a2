// AdmobInter: the AdMob adapter's interstitial. It keeps one interstitial loading or ready: a
// new SDK object is requested at start, after every close, and after a failed load while the
// retry budget "MAX_RETRY_ADS" lasts. The SDK's event lines go to the engine log directly (they
// are seen whatever the kit's log switch says); its retry line goes to the kit log. Events
// arrive through the adapter's inbox, on the kit's thread.
#pragma once

#include <memory>
#include <string>

#include "ads/core/AdsCallbacks.h"
#include "ads/networks/CallbackSlot.h"
#include "ads/networks/MainThreadInbox.h"
#include "platform/admob/MobileAds.h"

namespace MobileAdsSDK {

class AdmobInter : public std::enable_shared_from_this<AdmobInter> {
  public:
    explicit AdmobInter(std::shared_ptr<MainThreadInbox> inbox) : inbox_(std::move(inbox)) {}

    /// Takes `publisherId` and requests the first interstitial.
    void CreateAndLoad(const std::string& publisherId);
    /// An interstitial object exists and the SDK reports it loaded.
    [[nodiscard]] bool IsLoaded() const;
    /// Shows the loaded interstitial and keeps `callback` for its close (true). Without one,
    /// `callback(false)` at once and false: every show ends in one call of its callback.
    bool Show(AdsEventHandler callback);

    std::string INTERSTITIAL_ID;
    /// A new object on every request; null while the id is blank.
    std::shared_ptr<platform::admob::InterstitialAd> interstitial;
    /// The pending close callback; Show sets it outright, subscribers may add and remove.
    CallbackSlot<AdsEventHandler> adsEventHandler;
    /// Failed loads retried since the last successful load.
    int currentRetry = 0;

    /// Requests a new ad in place of the one held (which the SDK has dropped).
    void Reload() { RequestInterstitial(); }

  private:
    void RequestInterstitial();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(platform::admob::AdFailedToLoadEventArgs args);
    void HandleInterstitialOpened();
    void HandleInterstitialClose();
    void HandleInterstitialLeftApplication();

    std::shared_ptr<MainThreadInbox> inbox_;
};

}  // namespace MobileAdsSDK
