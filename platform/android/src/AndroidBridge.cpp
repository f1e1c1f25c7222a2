/*
 * Answers package queries from the running engine's device profile. The activity and package
 * manager objects hold no data: each call reads the profile afresh, so an engine must be running.
 */
#include "platform/android/AndroidBridge.h"

#include <cassert>

#include "engine/Engine.h"

namespace platform::android {

namespace {

const engine::DeviceProfile& Device() {
    return engine::Engine::Current().application().device();
}

PackageInfo OwnPackage() {
    const engine::DeviceProfile& device = Device();
    return PackageInfo{device.packageId, device.version, device.versionCode};
}

}  // namespace

int PackageInfoList::size() const {
    return static_cast<int>(entries_.size());
}

const PackageInfo& PackageInfoList::get(int index) const {
    // Checked only in builds with asserts enabled, so callers must keep the index within 0 and
    // size() - 1.
    assert(index >= 0 && static_cast<std::size_t>(index) < entries_.size());
    return entries_[static_cast<std::size_t>(index)];
}

PackageInfo PackageManager::getPackageInfo(const std::string& packageName, int /*flags*/) const {
    const engine::DeviceProfile& device = Device();
    // Tested first, so the app gets its real version even if the profile also lists its package as
    // installed.
    if (packageName == device.packageId) return OwnPackage();
    for (const std::string& installed : device.installedPackages) {
        // The profile lists other packages by name only, so each reports the same fixed version.
        if (installed == packageName) return PackageInfo{installed, "1.0", 1};
    }
    throw NameNotFoundException(packageName);
}

PackageInfoList PackageManager::getInstalledPackages(int /*flags*/) const {
    std::vector<PackageInfo> entries{OwnPackage()};
    for (const std::string& installed : Device().installedPackages) {
        entries.push_back(PackageInfo{installed, "1.0", 1});
    }
    return PackageInfoList(std::move(entries));
}

PackageManager Activity::getPackageManager() const {
    return PackageManager{};
}

std::string Activity::getPackageName() const {
    return Device().packageId;
}

Activity CurrentActivity() {
    return Activity{};
}

}  // namespace platform::android
