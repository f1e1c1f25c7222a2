/*
 * Keeps one interstitial in stock: requests it, shows it once and replaces it after the close.
 * RequestInterstitial makes a fresh SDK object each time, and its handlers move the unit on:
 * HandleLoaded makes it showable, HandleFailed may schedule another request, HandleClosed answers
 * the caller and requests the next. CreateAndLoad has to come first, because every request reads
 * the id and host it stores.
 */
#include "ads/networks/FacebookInter.h"

#include "ads/core/LogUtils.h"
#include "ads/networks/AdapterRules.h"

namespace MobileAdsSDK {

void FacebookInter::CreateAndLoad(engine::Object& host, const std::string& publisherId) {
    INTERSTITIAL_ID = publisherId;
    hostObject = &host;
    LogUtils::Log("FacebookInter Id: ", INTERSTITIAL_ID);
    RequestInterstitial();
}

bool FacebookInter::Show(AdsEventHandler callback) {
    if (interstitial && isLoaded) {
        LogUtils::Log("FacebookInter is showing.");
        // Cleared before the SDK is asked, so one load allows one attempt: a second Show is
        // refused until HandleLoaded runs again.
        isLoaded = false;
        if (interstitial->Show()) {
            // Moved only once the SDK has accepted; on a refusal the callback is still intact for
            // RefuseShow.
            adsEventHandler.Set(std::move(callback));
            return true;
        }
        // The SDK refused the ad (it expired since its load): nothing will close.
        LogUtils::LogError("FacebookInter is not ready yet.");
        return RefuseShow(callback);
    }
    if (interstitial) LogUtils::LogError("FacebookInter is not ready yet.");
    return RefuseShow(callback);
}

void FacebookInter::RequestInterstitial() {
    if (IsBlankId(INTERSTITIAL_ID)) {
        LogUtils::LogError("FacebookInter is blank.");
        return;
    }
    engine::Object* host = hostObject.get();
    if (!host) return;  // the kit's object has gone: the process is ending
    LogUtils::Log("Facebook RequestInterstitial");
    interstitial = std::make_shared<platform::audience::InterstitialAd>(INTERSTITIAL_ID);
    interstitial->Register(*host);
    // Held weakly, since the unit owns the ad and the ad holds these handlers; they are all set
    // before LoadAd can report anything.
    std::weak_ptr<FacebookInter> self = weak_from_this();
    interstitial->InterstitialAdDidLoad = BindWeak(self, &FacebookInter::HandleLoaded);
    interstitial->InterstitialAdDidFailWithError = BindWeak(self, &FacebookInter::HandleFailed);
    interstitial->InterstitialAdWillLogImpression =
        BindWeak(self, &FacebookInter::HandleImpression);
    interstitial->InterstitialAdDidClick = BindWeak(self, &FacebookInter::HandleClicked);
    interstitial->InterstitialAdDidClose = BindWeak(self, &FacebookInter::HandleClosed);
    interstitial->InterstitialAdActivityDestroyed =
        BindWeak(self, &FacebookInter::HandleActivityDestroyed);
    interstitial->LoadAd();
}

void FacebookInter::HandleLoaded() {
    isLoaded = true;
    didClose = false;
    // A successful load gives later failures the full retry budget again.
    currentRetry = 0;
    LogUtils::LogWarning("Facebook Interstitial Ad loaded and is ",
                         interstitial && interstitial->IsValid() ? "valid" : "invalid",
                         ". Click show to present!");
}

void FacebookInter::HandleFailed(std::string error) {
    if (TakeRetry(currentRetry)) {
        // No blank before "event": the line reads "...Retry 1event received...".
        LogUtils::LogError("Facebook Interstitial Failed->Retry ", currentRetry,
                           "event received with message: ", error);
        // The retry may run after the unit is gone, so it locks a weak pointer and otherwise does
        // nothing.
        RetryLoad(currentRetry, [self = weak_from_this()] {
            if (auto unit = self.lock()) unit->RequestInterstitial();
        });
        return;
    }
    LogUtils::LogError("Facebook Interstitial Failed to load with error: ", error);
}

void FacebookInter::HandleImpression() {
    LogUtils::Log("Facebook Interstitial ad logged impression.");
}

void FacebookInter::HandleClicked() {
    LogUtils::Log("Facebook Interstitial ad clicked.");
}

void FacebookInter::HandleClosed() {
    LogUtils::Log("FacebookInter did close.");
    didClose = true;
    // The closed ad is released before the caller hears of it, and the next request comes last. A
    // Show made from inside the callback is refused, because isLoaded stays false until that
    // request has loaded.
    if (interstitial) interstitial->Dispose();
    adsEventHandler.Invoke(true);
    RequestInterstitial();
}

void FacebookInter::HandleActivityDestroyed() {
    if (!didClose)
        LogUtils::Log("Facebook Interstitial activity destroyed without being closed first.");
}

}  // namespace MobileAdsSDK
