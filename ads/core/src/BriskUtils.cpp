/*
 * Answers questions about the app and the device from the engine's application object, and on
 * Android asks the system's package manager through the bridge for the version and the installed
 * packages.
 */
#include "ads/core/BriskUtils.h"

#include "ads/core/LogUtils.h"
#include "engine/Engine.h"
#include "platform/android/AndroidBridge.h"

namespace MobileAdsSDK {

namespace {

const engine::Application& App() {
    return engine::Engine::Current().application();
}
bool OnAndroid() {
    return App().platform() == engine::RuntimePlatform::Android;
}

}  // namespace

std::string BriskUtils::GetUniqueIdentifier() {
    return App().deviceUniqueIdentifier();
}
std::string BriskUtils::PackageName() {
    return App().identifier();
}
std::string BriskUtils::AppName() {
    return App().productName();
}

// On Android this is the package's integer version code as text, such as "57"; elsewhere it is the
// engine's version text, such as "1.4.2". The two forms must not be compared.
std::string BriskUtils::Version() {
    if (!OnAndroid()) return App().version();
    const auto activity = platform::android::CurrentActivity();
    const auto manager = activity.getPackageManager();
    const auto info = manager.getPackageInfo(activity.getPackageName(), 0);
    return std::to_string(info.versionCode);
}

// Walks the installed packages for an exact name. Off Android the answer is false for every name.
bool BriskUtils::PackageAppIsPresent(const std::string& package) {
    if (!OnAndroid()) return false;
    const auto packages =
        platform::android::CurrentActivity().getPackageManager().getInstalledPackages(0);
    const int size = packages.size();
    for (int i = 0; i < size; ++i) {
        if (packages.get(i).packageName == package) {
            LogUtils::LogWarning(package + " has installed ");
            return true;
        }
    }
    return false;
}

}  // namespace MobileAdsSDK
