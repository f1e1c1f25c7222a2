// BriskUtils: what the kit asks about the running app and device. On Android the version and
// the installed packages come from the platform's package manager (platform/android); on every
// other platform from the engine's application state.
#pragma once

#include <string>

namespace MobileAdsSDK {

class BriskUtils {
  public:
    [[nodiscard]] static std::string GetUniqueIdentifier();
    /// The application identifier (on Android the package name).
    [[nodiscard]] static std::string PackageName();
    [[nodiscard]] static std::string AppName();
    /// On Android the package's integer version code in decimal ("57"); elsewhere the version
    /// text.
    [[nodiscard]] static std::string Version();
    /// On Android: an installed package has exactly this name (letter case matters). Always
    /// false elsewhere.
    [[nodiscard]] static bool PackageAppIsPresent(const std::string& package);
};

}  // namespace MobileAdsSDK
