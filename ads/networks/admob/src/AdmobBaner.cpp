/*
 * Builds one banner view, wires its SDK events to this unit and keeps its visibility in step with
 * isShowing. CreateAndLoad must come first; the loaded event then sets isLoaded, which Show
 * requires. Hide works at any time, and failures and the remaining events are only logged.
 */
#include "ads/networks/AdmobBaner.h"

#include "ads/core/LogUtils.h"
#include "ads/core/StorePref.h"
#include "ads/networks/AdapterRules.h"
#include "engine/PlayerPrefs.h"

namespace MobileAdsSDK {

using platform::admob::AdFailedToLoadEventArgs;

void AdmobBaner::CreateAndLoad(const std::string& publisherId, int position) {
    BANNER_ID = publisherId;
    if (IsBlankId(BANNER_ID)) {
        LogUtils::LogError("AdmobBaner is blank.");
        return;
    }
    LogUtils::Log(" AdmobBanner Id: ", BANNER_ID);
    isLoaded = false;
    const auto size =
        IsSmartBanner() ? platform::admob::AdSize::SmartBanner : platform::admob::AdSize::Banner;
    // The kit's position value is the SDK's position code.
    bannerView = std::make_shared<platform::admob::BannerView>(BANNER_ID, size, position);
    // The handlers refer to the unit weakly, so the view it owns does not keep it alive in turn.
    // The unit must already be held by a shared_ptr here, or this pointer is empty.
    std::weak_ptr<AdmobBaner> self = weak_from_this();
    bannerView->OnAdLoaded.Add(inbox_->Bind(self, &AdmobBaner::HandleAdLoaded));
    bannerView->OnAdFailedToLoad.Add(inbox_->Bind(self, &AdmobBaner::HandleAdFailedToLoad));
    bannerView->OnAdOpening.Add(inbox_->Bind(self, &AdmobBaner::HandleAdOpened));
    bannerView->OnAdClosed.Add(inbox_->Bind(self, &AdmobBaner::HandleAdClosed));
    bannerView->OnAdLeavingApplication.Add(
        inbox_->Bind(self, &AdmobBaner::HandleAdLeftApplication));
    // Loading comes last, after the handlers are attached, so that no event of this load is
    // missed.
    bannerView->LoadAd(CreateAdRequest());
}

bool AdmobBaner::Show() {
    // A refusal does not set isShowing, so a Show made too early has no later effect: the banner
    // is hidden when it loads.
    if (!IsLoaded()) {
        LogUtils::LogError("AdmobBanner not loaded. Click load to request an ad.");
        return false;
    }
    LogUtils::Log("AdmobBanner are showing");
    isShowing = true;
    bannerView->Show();
    return true;
}

void AdmobBaner::Hide() {
    // The flag is cleared even when no view exists or it is still loading, which keeps a late
    // arrival hidden.
    isShowing = false;
    if (bannerView) bannerView->Hide();
}

bool AdmobBaner::IsSmartBanner() {
    // Untrimmed and case-sensitive: " true" and "True" give the standard size.
    return StorePref::Text(PrefKey::IS_SMART_BANNER) == "true";
}

platform::admob::AdRequest AdmobBaner::CreateAdRequest() {
    return platform::admob::AdRequest::Builder().Build();
}

void AdmobBaner::HandleAdLoaded() {
    LogUtils::LogWarning("AdmobBaner OnAdLoaded event received. ");
    // The SDK shows what it loads; a banner nobody asked for yet goes off screen again.
    if (!isShowing && bannerView) bannerView->Hide();
    isLoaded = true;
}

// isLoaded is left alone: if a load succeeded earlier, a later failure does not stop Show from
// using the view.
void AdmobBaner::HandleAdFailedToLoad(AdFailedToLoadEventArgs args) {
    LogUtils::LogError("AdmobBaner Handle Baner FailedToReceiveAd event received with message: ",
                       args.Message);
}

void AdmobBaner::HandleAdOpened() {
    LogUtils::Log("AdmobBaner HandleAdOpened event received");
}

void AdmobBaner::HandleAdClosed() {
    LogUtils::Log("AdmobBaner HandleAdClosed event received");
}

void AdmobBaner::HandleAdLeftApplication() {
    LogUtils::Log("AdmobBaner HandleAdLeftApplication event received");
}

}  // namespace MobileAdsSDK
