// FacebookInter: the audience-network adapter's interstitial. A new SDK object is requested at
// start, after every close (the shown object is destroyed first) and after a failed load while
// the retry budget "MAX_RETRY_ADS" lasts. Its loaded flag is the adapter's own: set by the
// loaded callback, cleared by a show.
#pragma once

#include <memory>
#include <string>

#include "ads/core/AdsCallbacks.h"
#include "ads/networks/CallbackSlot.h"
#include "engine/Object.h"
#include "platform/audience/AudienceNetwork.h"

namespace MobileAdsSDK {

class FacebookInter : public std::enable_shared_from_this<FacebookInter> {
  public:
    /// Takes `publisherId` and `host` and requests the first interstitial.
    void CreateAndLoad(engine::Object& host, const std::string& publisherId);
    [[nodiscard]] bool IsLoaded() const { return interstitial && isLoaded; }
    /// Shows the loaded interstitial and keeps `callback` for its close; otherwise (and when
    /// the SDK refuses an ad that has expired) `callback(false)` at once and false.
    bool Show(AdsEventHandler callback);

    std::string INTERSTITIAL_ID;
    std::shared_ptr<platform::audience::InterstitialAd> interstitial;
    engine::ObjectRef hostObject;
    bool isLoaded = false;
    bool didClose = false;
    CallbackSlot<AdsEventHandler> adsEventHandler;
    int currentRetry = 0;

  private:
    void RequestInterstitial();
    void HandleLoaded();
    void HandleFailed(std::string error);
    void HandleImpression();
    void HandleClicked();
    void HandleClosed();
    void HandleActivityDestroyed();
};

}  // namespace MobileAdsSDK
