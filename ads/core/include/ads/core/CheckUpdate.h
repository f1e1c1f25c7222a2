// CheckUpdate: the address of the maker's update-check service. Every 20th launch the kit asks
// it instead of the configuration endpoint (BaseMobileAdsSDKManager).
#pragma once

#include <string>

namespace MobileAdsSDK {

class CheckUpdate {
  public:
    /// `StorePref::GD_SERVER` followed by "/mobileads/checkupdate", concatenated as they are (a
    /// server address ending in "/" gives a double slash).
    [[nodiscard]] static std::string UrlUpdate();
};

}  // namespace MobileAdsSDK
