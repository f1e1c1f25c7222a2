/*
 * Drives one banner view from load to destruction. CreateAndLoad builds the view and hooks up the
 * handlers, HandleLoaded sets isLoaded, and only then will Show put the banner on screen. Hide
 * disposes of a shown view and clears both flags, after which Show refuses until CreateAndLoad is
 * called again.
 */
#include "ads/networks/FacebookBaner.h"

#include "ads/core/LogUtils.h"
#include "ads/networks/AdapterRules.h"

namespace MobileAdsSDK {

using platform::audience::AdPosition;

void FacebookBaner::CreateAndLoad(engine::Object& host, const std::string& publisherId,
                                  int position) {
    BANNER_ID = publisherId;
    hostObject = &host;
    if (IsBlankId(BANNER_ID)) {
        LogUtils::LogError("FacebookBaner is blank.");
        return;
    }
    LogUtils::Log("FacebookBaner Id: ", BANNER_ID);
    isLoaded = false;
    isShowing = false;
    // A repeated call releases the earlier view first, since the assignment below drops the
    // pointer to it.
    if (bannerView) bannerView->Dispose();
    bannerView = std::make_shared<platform::audience::AdView>(
        BANNER_ID, platform::audience::AdSize::BANNER_HEIGHT_50);
    bannerView->Register(host);
    adViewPosition = position == 0 ? AdPosition::TOP : AdPosition::BOTTOM;
    // The unit owns the view and the view holds the handlers, so a strong pointer in them would
    // keep both alive for good.
    std::weak_ptr<FacebookBaner> self = weak_from_this();
    bannerView->AdViewDidLoad = BindWeak(self, &FacebookBaner::HandleLoaded);
    bannerView->AdViewDidFailWithError = BindWeak(self, &FacebookBaner::HandleFailed);
    bannerView->AdViewWillLogImpression = BindWeak(self, &FacebookBaner::HandleImpression);
    bannerView->AdViewDidClick = BindWeak(self, &FacebookBaner::HandleClicked);
    bannerView->LoadAd();
}

bool FacebookBaner::Show() {
    if (!IsLoaded()) {
        LogUtils::LogError("FacebookBanner not loaded. Click load to request an ad.");
        return false;
    }
    isShowing = true;
    bannerView->Show(adViewPosition);
    LogUtils::Log("FacebookBanner are showing");
    return true;
}

void FacebookBaner::Hide() {
    // A banner that is loaded but not yet shown survives this call and can still be shown later.
    if (!bannerView || !isShowing) return;
    // Destroyed, not hidden: no other view is made for the rest of the run.
    bannerView->Dispose();
    bannerView = nullptr;
    isLoaded = false;
    isShowing = false;
}

void FacebookBaner::HandleLoaded() {
    isLoaded = true;
    if (bannerView && bannerView->IsValid())
        LogUtils::LogWarning("FacebookBaner loaded and is valid.");
    else
        LogUtils::LogError("FacebookBaner loaded and is invalid.");
}

// No flag changes here: a banner that never loaded keeps isLoaded false, and Show goes on
// refusing.
void FacebookBaner::HandleFailed(std::string error) {
    LogUtils::LogError("FacebookBaner failed to load with error: ", error);
}

void FacebookBaner::HandleImpression() {
    LogUtils::Log("FacebookBaner logged impression.");
}

void FacebookBaner::HandleClicked() {
    LogUtils::Log("FacebookBaner clicked.");
}

}  // namespace MobileAdsSDK
