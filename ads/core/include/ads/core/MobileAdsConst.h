// MobileAdsConst: the platform code and name that key the kit's preferences and travel in its
// configuration request. The name is "Android" on Android, "IOS" on iOS, tvOS and the macOS
// player, "Win" on the Windows player and "Unknow" everywhere else (the editors and web builds
// included), so "Android_Admob_UseSDK" and "Unknow_Admob_UseSDK" are different keys.
#pragma once

#include <string>

namespace MobileAdsSDK {

class MobileAdsConst {
  public:
    static inline const std::string PLATFORM_ANDROID = "Android";
    static inline const std::string PLATFORM_IOS = "IOS";
    static inline const std::string PLATFORM_WINDOWN = "Win";

    /// The engine platform code of the running player (Android 11, iOS 8, ...).
    [[nodiscard]] static int Platform();
    [[nodiscard]] static std::string PlatformName();
};

}  // namespace MobileAdsSDK
