// The audience network as the kit knows it: its default settings entry, the id slots it reads and
// its adapter.
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/NetworkRegistry.h"
#include "ads/core/StorePref.h"
#include "ads/networks/FacebookAdsManager.h"

namespace MobileAdsSDK {

NetworkDescription FacebookNetwork() {
    NetworkDescription network;
    network.type = AdvertiserType::Facebook;
    network.name = "Facebook";
    network.defaultEntry.emplace(
        network.type, "https://developers.facebook.com/docs/audience-network", "USE_FACEBOOK",
        std::vector<AdvertiserId>{AdvertiserId("Baner ID"), AdvertiserId("Interstitial ID"),
                                  AdvertiserId("Rewarded Video ID"),
                                  AdvertiserId("Test DeVice ID")});
    network.slotKeys = FormatSlotKeys({{InfoAdsType::TestDeviceId, &StorePref::TEST_DEVICE_ID}});
    network.addedLog = " add FacebookAds ===================";
    network.factory = [](const AdvertiserSettings& entry, BaseMobileAdsSDKManager& kit) {
        // Its ad objects call back from the per-frame update of the kit's own object.
        return std::make_shared<FacebookAdsManager>(kit.gameObject(), entry);
    };
    network.guideOrder = 1;
    return network;
}

}  // namespace MobileAdsSDK
