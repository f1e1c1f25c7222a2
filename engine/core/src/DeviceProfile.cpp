/*
 * Turns a JSON description of a device into a DeviceProfile and finds such descriptions by name
 * under the assets' "devices" directory. Load checks the name, reads the file and hands the text
 * to Parse, which fills in defaults and refuses what it cannot use. List supplies the names for
 * Load's error when the file cannot be opened. Problems come back as error results whose text
 * names the source or the profile.
 */
#include "engine/DeviceProfile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Fields.h"

namespace engine {

namespace fs = std::filesystem;

std::string RuntimePlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::OSXEditor:
            return "OSXEditor";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::WindowsEditor:
            return "WindowsEditor";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::LinuxEditor:
            return "LinuxEditor";
        case RuntimePlatform::WebGLPlayer:
            return "WebGLPlayer";
        case RuntimePlatform::tvOS:
            return "tvOS";
    }
    // Parse casts whatever integer the profile holds, so a code with no enumerator can arrive
    // here; it is shown as its number.
    return std::to_string(static_cast<int>(platform));
}

const char* ScreenOrientationName(ScreenOrientation orientation) {
    switch (orientation) {
        case ScreenOrientation::Portrait:
            return "Portrait";
        case ScreenOrientation::PortraitUpsideDown:
            return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft:
            return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight:
            return "LandscapeRight";
    }
    // Reached only by a value outside the four enumerators.
    return "Portrait";
}

Result<DeviceProfile> DeviceProfile::Parse(std::string_view jsonText, const std::string& source) {
    auto parsed = Fields::Parse(jsonText, source);
    if (!parsed) return parsed.status();
    const Fields& f = *parsed;
    if (!f.IsObject()) return Result<DeviceProfile>::Error(source + ": a profile is a JSON object");
    // Checked here because GetInt would only warn about a wrong type and carry on with its
    // fallback, and a profile must state its platform.
    if (!f.Has("platform") || !f.json()["platform"].is_number_integer()) {
        return Result<DeviceProfile>::Error(
            source + ": \"platform\" (the engine platform code) is required");
    }
    DeviceProfile p;
    p.name = f.GetString("name");
    p.platform = static_cast<RuntimePlatform>(f.GetInt("platform"));
    p.packageId = f.GetString("packageId", "com.example.parking");
    p.productName = f.GetString("productName", "Car Parking");
    p.version = f.GetString("version", "1.0");
    p.versionCode = f.GetInt("versionCode", 1);
    p.deviceId = f.GetString("deviceId", "0000");
    p.language = f.GetString("language", "English");
    const std::string orientation = f.GetString("orientation", "Portrait");
    if (orientation == "Portrait") {
        p.orientation = ScreenOrientation::Portrait;
    } else if (orientation == "PortraitUpsideDown") {
        p.orientation = ScreenOrientation::PortraitUpsideDown;
    } else if (orientation == "LandscapeLeft") {
        p.orientation = ScreenOrientation::LandscapeLeft;
    } else if (orientation == "LandscapeRight") {
        p.orientation = ScreenOrientation::LandscapeRight;
    } else {
        // Unlike a wrong type, which GetString replaces with "Portrait" after a warning, a
        // misspelt orientation stops the load. The comparison is case-sensitive.
        return Result<DeviceProfile>::Error(source + ": unknown orientation \"" + orientation +
                                            "\"");
    }
    // Without a "screen" object, Get gives an empty one, so the size becomes 1080 by 2340 at 420
    // dpi with no warning.
    const Fields screen = f.Get("screen");
    p.screenWidth = screen.GetInt("width", 1080);
    p.screenHeight = screen.GetInt("height", 2340);
    p.dpi = screen.GetFloat("dpi", 420.0f);
    if (p.screenWidth <= 0 || p.screenHeight <= 0) {
        return Result<DeviceProfile>::Error(source + ": the screen size must be positive");
    }
    p.installedPackages = f.GetStringList("installedPackages");
    return p;
}

Result<DeviceProfile> DeviceProfile::Load(const fs::path& assetsDir, std::string_view name) {
    const std::string n(name);
    // The name becomes part of a path, so only letters, digits, '-' and '_' pass: "../x" is
    // refused for its dots and slash. The cast matters, as isalnum is undefined for a negative
    // char.
    const bool plain = !n.empty() && std::all_of(n.begin(), n.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
    if (!plain) return Result<DeviceProfile>::Error("not a device profile name: \"" + n + "\"");
    const fs::path file = assetsDir / "devices" / (n + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::string known;
        for (const std::string& k : List(assetsDir))
            known += (known.empty() ? "" : ", ") + k;
        return Result<DeviceProfile>::Error("no device profile \"" + n + "\" (known: " + known +
                                            ")");
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto profile = Parse(text.str(), file.string());
    // A profile that gives no name of its own takes the one it was asked for by, which is also its
    // file's stem.
    if (profile && profile->name.empty()) profile->name = n;
    return profile;
}

std::vector<std::string> DeviceProfile::List(const fs::path& assetsDir) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a missing directory yields an empty list instead of an exception;
    // Load's error message relies on that.
    for (const auto& entry : fs::directory_iterator(assetsDir / "devices", ec)) {
        if (entry.path().extension() == ".json") out.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified; sorting keeps the list the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
