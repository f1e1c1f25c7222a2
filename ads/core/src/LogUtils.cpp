/*
 * Sends messages to the engine log under one shared tag, but only while the kit's logger switch is
 * on. The three severities pass through the same gate, which is asked again for each message, so
 * nothing here remembers an earlier answer.
 */
#include "ads/core/LogUtils.h"

#include "ads/core/BaseMobileAdsSDKManager.h"
#include "engine/Log.h"

namespace MobileAdsSDK {

namespace {

void Write(engine::LogType type, std::string_view message) {
    if (BaseMobileAdsSDKManager::IsEnableLogger()) engine::Log::Write(type, LogUtils::TAG, message);
}

}  // namespace

bool LogUtils::Enabled() {
    return BaseMobileAdsSDKManager::IsEnableLogger();
}

void LogUtils::Log(std::string_view message) {
    Write(engine::LogType::Log, message);
}
void LogUtils::LogWarning(std::string_view message) {
    Write(engine::LogType::Warning, message);
}
void LogUtils::LogError(std::string_view message) {
    Write(engine::LogType::Error, message);
}

}  // namespace MobileAdsSDK
