/*
 * Turns the engine's running platform into a number and into the name that StorePref puts at the
 * front of its per-network keys, so a changed name would orphan stored values.
 */
#include "ads/core/MobileAdsConst.h"

#include "engine/Engine.h"

namespace MobileAdsSDK {

int MobileAdsConst::Platform() {
    return static_cast<int>(engine::Engine::Current().application().platform());
}

std::string MobileAdsConst::PlatformName() {
    switch (engine::Engine::Current().application().platform()) {
        case engine::RuntimePlatform::Android:
            return PLATFORM_ANDROID;
        case engine::RuntimePlatform::IPhonePlayer:
        // tvOS and macOS players share the iOS name, and with it the keys.
        case engine::RuntimePlatform::tvOS:
        case engine::RuntimePlatform::OSXPlayer:
            return PLATFORM_IOS;
        case engine::RuntimePlatform::WindowsPlayer:
            return PLATFORM_WINDOWN;
        default:
            return "Unknow";
    }
}

}  // namespace MobileAdsSDK
