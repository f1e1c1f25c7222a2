// AndroidBridge: the few Android platform calls that the kits make, in the shapes of the
// platform's own objects (activity, package manager, package info, a list with size() and
// get(i)). On a desktop build the answers come from the running engine's device profile: the
// app's own package with its version code, and the packages the profile lists as installed.
//
//     auto activity = platform::android::CurrentActivity();
//     auto manager = activity.getPackageManager();
//     int code = manager.getPackageInfo(activity.getPackageName(), 0).versionCode;
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace platform::android {

/// Thrown by `getPackageInfo` for a package that is not installed, as the platform does.
class NameNotFoundException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// What the package manager knows of one installed package.
struct PackageInfo {
    std::string packageName;
    std::string versionName;
    int versionCode = 0;
};

/// The platform's list of installed packages.
class PackageInfoList {
  public:
    explicit PackageInfoList(std::vector<PackageInfo> entries) : entries_(std::move(entries)) {}
    [[nodiscard]] int size() const;
    /// The entry at `index`; out of range is a programmer error.
    [[nodiscard]] const PackageInfo& get(int index) const;

  private:
    std::vector<PackageInfo> entries_;
};

class PackageManager {
  public:
    /// The package `packageName`; throws NameNotFoundException when it is not installed.
    [[nodiscard]] PackageInfo getPackageInfo(const std::string& packageName, int flags) const;
    /// Every installed package, the app's own first.
    [[nodiscard]] PackageInfoList getInstalledPackages(int flags) const;
};

class Activity {
  public:
    [[nodiscard]] PackageManager getPackageManager() const;
    /// The app's own package name.
    [[nodiscard]] std::string getPackageName() const;
};

/// The running app's activity (the running engine's device profile).
[[nodiscard]] Activity CurrentActivity();

}  // namespace platform::android
