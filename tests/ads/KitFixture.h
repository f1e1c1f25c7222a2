// KitFixture: what the ad kit's tests share: the kit's process-wide switches put back to their
// start values, a log recorder, and a content folder of the test's own for settings assets.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/KitRandom.h"
#include "ads/core/StorePref.h"
#include "engine/Log.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace kit_testing {

/// Puts the kit's statics back as a fresh process has them.
inline void ResetKitStatics() {
    MobileAdsSDK::BaseMobileAdsSDKManager::loggerEnabled = false;
    MobileAdsSDK::BaseMobileAdsSDKManager::requestTimeout = 30;
    MobileAdsSDK::BaseMobileAdsSDKManager::SetDefaultAdsFactory(nullptr);
    MobileAdsSDK::StorePref::GD_SERVER.clear();
    MobileAdsSDK::StorePref::UseStore(nullptr);
    MobileAdsSDK::KitRandom::Seed(7);
    MobileAdsSDK::BaseMobileAdsSDKManager::holdUntilConsent = false;
}

/// Every log line while it lives, as "[Level] tag: message".
class LogRecorder {
  public:
    LogRecorder()
        : subscription_(engine::Log::Subscribe(
              [this](const std::string& line, const std::string&, engine::LogType type) {
                  lines.push_back("[" + std::string(engine::LogTypeName(type)) + "] " + line);
              })) {}
    [[nodiscard]] bool Has(const std::string& line) const {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }
    [[nodiscard]] bool HasSubstring(const std::string& part) const {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

  private:
    engine::LogSubscription subscription_;
};

/// A content folder with the shipped device profiles and a settings asset of the test's own
/// (none when `adsSettings` is empty).
class KitAssets {
  public:
    explicit KitAssets(const std::string& adsSettings) {
        std::filesystem::copy(testing_support::AssetsDir() / "devices", dir_.path() / "devices",
                              std::filesystem::copy_options::recursive);
        if (!adsSettings.empty()) dir_.Write("AdsSettingsData.json", adsSettings);
    }
    [[nodiscard]] testing_support::TestEngineOptions On(std::string device) const {
        testing_support::TestEngineOptions o = testing_support::WithAssets(dir_.path());
        o.device = std::move(device);
        return o;
    }

  private:
    testing_support::TempDir dir_;
};

class KitTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetKitStatics(); }
    void TearDown() override { ResetKitStatics(); }
};

}  // namespace kit_testing
