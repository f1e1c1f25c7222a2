// DeviceProfile: the device the game believes it runs on. The desktop build takes every
// platform answer from one (assets/devices/NAME.json), so each platform path can run here.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Result.h"

namespace engine {

/// Engine platform codes.
enum class RuntimePlatform : int {
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    Android = 11,
    LinuxPlayer = 13,
    LinuxEditor = 16,
    WebGLPlayer = 17,
    tvOS = 31,
};

/// The member's name, or the code in decimal for a code without a member.
[[nodiscard]] std::string RuntimePlatformName(RuntimePlatform platform);

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
[[nodiscard]] const char* ScreenOrientationName(ScreenOrientation orientation);

struct DeviceProfile {
    std::string name;
    RuntimePlatform platform = RuntimePlatform::Android;
    std::string packageId;
    std::string productName;
    std::string version;   // the version text
    int versionCode = 1;   // the store's integer version (Android)
    std::string deviceId;  // unique device identifier
    std::string language = "English";
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    int screenWidth = 1080;
    int screenHeight = 2340;
    float dpi = 420.0f;
    std::vector<std::string> installedPackages;

    [[nodiscard]] bool isEditor() const {
        return platform == RuntimePlatform::OSXEditor ||
               platform == RuntimePlatform::WindowsEditor ||
               platform == RuntimePlatform::LinuxEditor;
    }
    [[nodiscard]] bool isMobile() const {
        return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
    }

    /// Parses a profile; `source` names it in messages.
    static Result<DeviceProfile> Parse(std::string_view jsonText, const std::string& source);
    /// The profile `name` from `<assets>/devices/<name>.json`.
    static Result<DeviceProfile> Load(const std::filesystem::path& assetsDir,
                                      std::string_view name);
    /// Names of the profiles in `<assets>/devices`, sorted.
    static std::vector<std::string> List(const std::filesystem::path& assetsDir);
};

}  // namespace engine
