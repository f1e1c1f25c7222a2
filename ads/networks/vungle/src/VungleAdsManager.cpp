#include "ads/networks/VungleAdsManager.h"

#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/LogUtils.h"
#include "ads/networks/AdapterRules.h"
#include "ads/networks/SdkSignals.h"
#include "platform/vungle/Vungle.h"

namespace MobileAdsSDK {

using platform::vungle::AdFinishedEventArgs;
using platform::vungle::Vungle;
using platform::vungle::VungleEvents;

VungleAdsManager::VungleAdsManager(const AdvertiserSettings& setting)
    : INTER_ID(setting.Data(InfoAdsType::InterId)),
      BANNER_ID(setting.Data(InfoAdsType::BannerId)),
      REWARD_ID(setting.Data(InfoAdsType::RewardId)),
      weight(setting.weight) {
    SetConsent(BaseMobileAdsSDKManager::Consent());  // the SDK hears it before the first load
    platform::vungle::Vungle::SetPriceFloor(PriceFloorMicros(AdvertiserType::Vungle));
    const std::string appId = setting.Data(InfoAdsType::AppId);
    if (IsBlankId(appId)) {
        LogUtils::LogError("VungleAdsManager gameId is blank.");
        return;
    }
    LogUtils::Log("VungleAdsManager SDK gameId: ", appId, " - ", INTER_ID, " - ", BANNER_ID, " - ",
                  REWARD_ID);
    // The SDK's logging is on while the start-up handlers subscribe, then follows the kit's.
    Vungle::SetLogEnable(true);
    subscriptions_.push_back(VungleEvents::Initialized.Subscribe([this] { OnInitialized(); }));
    subscriptions_.push_back(VungleEvents::Log.Subscribe([](const std::string& message) {
        LogUtils::LogError("VungleAdsManager SDK message: ", message);
    }));
    Vungle::SetLogEnable(BaseMobileAdsSDKManager::IsEnableLogger());
    Vungle::Init(appId);

    subscriptions_.push_back(VungleEvents::AdStarted.Subscribe([](const std::string& placement) {
        LogUtils::Log("VungleAdsManager Ad ", placement,
                      " is starting!  Pause your game  animation or sound here.");
    }));
    subscriptions_.push_back(VungleEvents::AdPlayableStateChanged.Subscribe(
        [this](const std::string& placement, bool playable) {
            OnPlayableStateChanged(placement, playable);
        }));
    subscriptions_.push_back(VungleEvents::AdFinished.Subscribe(
        [this](const std::string& placement, const AdFinishedEventArgs& args) {
            OnFinished(placement, args.wasCallToActionClicked, args.isCompletedView);
        }));
}

void VungleAdsManager::OnInitialized() {
    LogUtils::LogWarning("VungleAdsManager SDK onInitializeEvent Inited.");
    // The banner placement is never loaded here, yet a blank one stops the other two.
    if (IsBlankId(BANNER_ID)) {
        LogUtils::LogError("VungleAdsManager banner is blank.");
        return;
    }
    if (IsBlankId(INTER_ID)) {
        LogUtils::LogError("VungleAdsManager INTER_ID is blank.");
        return;
    }
    Vungle::LoadAd(INTER_ID);
    if (IsBlankId(REWARD_ID)) {
        LogUtils::LogError("VungleAdsManager REWARD_ID is blank.");
        return;
    }
    Vungle::LoadAd(REWARD_ID);
}

void VungleAdsManager::OnPlayableStateChanged(const std::string& placement, bool playable) {
    LogUtils::LogWarning("VungleAdsManager Ad's playable state has been changed! placementID ",
                         placement, ". adPlayable: ", playable);
    if (!playable) return;  // once playable, a placement stays loaded for the process
    if (placement == BANNER_ID) {
        banerReady = true;
    } else if (placement == INTER_ID) {
        interReady = true;
    } else if (placement == REWARD_ID) {
        rewardReady = true;
    }
}

void VungleAdsManager::OnFinished(const std::string& placement, bool clicked, bool completed) {
    LogUtils::Log("VungleAdsManager Ad finished - placementID ", placement,
                  ", was call to action clicked:", clicked, ", is completed view:", completed);
    if (placement == REWARD_ID) rewardEventHandler.Invoke(true, std::string(), 0.0f);
    adsEventHandler.Invoke(true);
    if (placement == INTER_ID) {
        Vungle::LoadAd(INTER_ID);
    } else if (placement == REWARD_ID) {
        Vungle::LoadAd(REWARD_ID);
    }
}

bool VungleAdsManager::ShowBanner() {
    if (!banerReady) {
        LogUtils::LogError("VungleAdsManager banner not loaded. ");
        return false;
    }
    Vungle::PlayAd(BANNER_ID);
    return true;
}

void VungleAdsManager::HideBanner() {
    if (banerReady) Vungle::CloseAd(BANNER_ID);
}

bool VungleAdsManager::ShowInter(AdsEventHandler callback) {
    if (!interReady) {
        LogUtils::LogError("VungleAdsManager inter not loaded. ");
        return RefuseShow(callback);
    }
    adsEventHandler.Set(std::move(callback));
    Vungle::PlayAd(INTER_ID, {{"orientation", true}});
    return true;
}

bool VungleAdsManager::ShowReward(AdsEventHandler callback, RewardEventHandler rewardCallback) {
    if (!rewardReady) {
        LogUtils::LogError("VungleAdsManager reward not loaded. ");
        return RefuseShow(callback, rewardCallback);
    }
    adsEventHandler.Set(std::move(callback));
    rewardEventHandler.Set(std::move(rewardCallback));
    // The SDK's dialog when the user tries to close the video before its end.
    Vungle::PlayAd(REWARD_ID,
                   {{"alertTitle", std::string("Vungle Ads!")},
                    {"alertText", std::string("If the video isn't completed you won't get your "
                                              "reward! Are you sure you want to close early?")},
                    {"closeText", std::string("Close")},
                    {"continueText", std::string("Keep Watching")}});
    return true;
}

}  // namespace MobileAdsSDK
