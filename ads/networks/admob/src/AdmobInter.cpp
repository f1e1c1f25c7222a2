/*
 * Runs the interstitial as a cycle of load, show, close and load again, with a fresh SDK object
 * for each turn. RequestInterstitial is the one place that makes and wires that object; the first
 * load, retries, closes and Reload all pass through it. Show only uses what is already loaded and
 * leaves the answer to the close event.
 */
#include "ads/networks/AdmobInter.h"

#include "ads/core/LogUtils.h"
#include "ads/networks/AdapterRules.h"
#include "engine/Log.h"

namespace MobileAdsSDK {

using platform::admob::AdFailedToLoadEventArgs;

// A blank id is not caught here but in RequestInterstitial, which then leaves interstitial null.
void AdmobInter::CreateAndLoad(const std::string& publisherId) {
    INTERSTITIAL_ID = publisherId;
    LogUtils::Log("AdmobInter Id: ", INTERSTITIAL_ID);
    RequestInterstitial();
}

bool AdmobInter::IsLoaded() const {
    return interstitial && interstitial->IsLoaded();
}

bool AdmobInter::Show(AdsEventHandler callback) {
    if (!interstitial) return RefuseShow(callback);  // blank id: still one callback per show
    if (!interstitial->IsLoaded()) {
        LogUtils::LogError("AdmobInter Interstitial is not ready yet.");
        return RefuseShow(callback);
    }
    LogUtils::Log("AdmobInter Interstitial is showing.");
    // Stored before the show starts, so the close event finds the callback in place.
    adsEventHandler.Set(std::move(callback));
    interstitial->Show();
    return true;
}

void AdmobInter::RequestInterstitial() {
    if (IsBlankId(INTERSTITIAL_ID)) {
        LogUtils::LogError("AdmobInter Interstitial is blank.");
        return;
    }
    LogUtils::Log("AdmobInter RequestInterstitial");
    // The previous object is dropped as it is; dropping it cancels what it had not reported.
    interstitial = std::make_shared<platform::admob::InterstitialAd>(INTERSTITIAL_ID);
    // Each new object starts without handlers, so all five are bound again on every request, and
    // before LoadAd so that none of its events is missed.
    std::weak_ptr<AdmobInter> self = weak_from_this();
    interstitial->OnAdLoaded.Add(inbox_->Bind(self, &AdmobInter::HandleInterstitialLoaded));
    interstitial->OnAdFailedToLoad.Add(
        inbox_->Bind(self, &AdmobInter::HandleInterstitialFailedToLoad));
    interstitial->OnAdOpening.Add(inbox_->Bind(self, &AdmobInter::HandleInterstitialOpened));
    interstitial->OnAdClosed.Add(inbox_->Bind(self, &AdmobInter::HandleInterstitialClose));
    interstitial->OnAdLeavingApplication.Add(
        inbox_->Bind(self, &AdmobInter::HandleInterstitialLeftApplication));
    interstitial->LoadAd(platform::admob::AdRequest::Builder().Build());
}

void AdmobInter::HandleInterstitialLoaded() {
    engine::Log::Warning("AdmobInter Loaded event received.");
    // The budget counts failures in a row: after two failed loads and a success, the next failure
    // starts again from the first retry.
    currentRetry = 0;
}

void AdmobInter::HandleInterstitialFailedToLoad(AdFailedToLoadEventArgs args) {
    // Once the budget is spent the failure is only logged and no further request follows from it;
    // Reload can still start one.
    if (TakeRetry(currentRetry)) {
        LogUtils::LogError("AdmobInter FailedToLoad -> Retry ", currentRetry,
                           " event received with message: ", args.Message);
        // The weak pointer lets a retry that comes due after the unit is gone do nothing; lock
        // keeps the unit alive while the request is made.
        RetryLoad(currentRetry, [self = weak_from_this()] {
            if (auto unit = self.lock()) unit->RequestInterstitial();
        });
        return;
    }
    engine::Log::Error("AdmobInter FailedToLoad event received with message: " + args.Message);
}

void AdmobInter::HandleInterstitialOpened() {
    engine::Log::Info("AdmobInter Opened event received");
}

void AdmobInter::HandleInterstitialLeftApplication() {
    engine::Log::Info("AdmobInter LeftApplication event received");
}

void AdmobInter::HandleInterstitialClose() {
    engine::Log::Info("AdmobInter Close event received.");
    // The caller is answered before the next request, so during the callback the unit still holds
    // the interstitial that was just closed.
    adsEventHandler.Invoke(true);
    RequestInterstitial();
}

}  // namespace MobileAdsSDK
