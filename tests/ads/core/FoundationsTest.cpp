// The kit's small utilities: the switchable logger, platform codes and names, app questions
// answered through the Android bridge, the update-check address.
#include <gtest/gtest.h>

#include "KitFixture.h"
#include "ads/core/BriskUtils.h"
#include "ads/core/CheckUpdate.h"
#include "ads/core/LogUtils.h"
#include "ads/core/MobileAdsConst.h"

using MobileAdsSDK::BaseMobileAdsSDKManager;
using MobileAdsSDK::BriskUtils;
using MobileAdsSDK::LogUtils;
using MobileAdsSDK::MobileAdsConst;
using testing_support::OnDevice;
using testing_support::TestEngine;

namespace {

class Foundations : public kit_testing::KitTest {};

TEST_F(Foundations, TheLoggerWritesNothingAtAnyLevelUntilTheSwitchIsOn) {
    TestEngine t;
    kit_testing::LogRecorder log;
    LogUtils::Log("info");
    LogUtils::LogWarning("warning");
    LogUtils::LogError("error");
    EXPECT_TRUE(log.lines.empty());

    BaseMobileAdsSDKManager::loggerEnabled = true;
    LogUtils::Log("info");
    LogUtils::LogWarning("warning");
    LogUtils::LogError("error");
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"[Info] Google: info", "[Warning] Google: warning",
                                        "[Error] Google: error"}));
}

TEST_F(Foundations, PlatformCodeAndNameFollowTheDeviceProfile) {
    struct Case {
        const char* device;
        int code;
        const char* name;
    };
    for (const Case& c : {Case{"android-phone", 11, "Android"}, Case{"ios-phone", 8, "IOS"},
                          Case{"tvos", 31, "IOS"}, Case{"macos-player", 1, "IOS"},
                          Case{"windows-player", 2, "Win"}, Case{"linux-player", 13, "Unknow"},
                          Case{"linux-editor", 16, "Unknow"}, Case{"macos-editor", 0, "Unknow"},
                          Case{"windows-editor", 7, "Unknow"}, Case{"webgl", 17, "Unknow"}}) {
        TestEngine t(OnDevice(c.device));
        EXPECT_EQ(MobileAdsConst::Platform(), c.code) << c.device;
        EXPECT_EQ(MobileAdsConst::PlatformName(), c.name) << c.device;
    }
}

TEST_F(Foundations, OnAndroidTheVersionIsTheVersionCodeFromThePackageManager) {
    TestEngine android;
    EXPECT_EQ(BriskUtils::Version(), "57");
    EXPECT_EQ(BriskUtils::PackageName(), "com.brisk.carparking");
    EXPECT_EQ(BriskUtils::AppName(), "Car Parking");
    EXPECT_EQ(BriskUtils::GetUniqueIdentifier(), "a1f3c2d4e5b60718");
}

TEST_F(Foundations, ElsewhereTheVersionIsTheVersionText) {
    TestEngine ios(OnDevice("ios-phone"));
    EXPECT_EQ(BriskUtils::Version(), ios.engine.application().version());
}

TEST_F(Foundations, AnInstalledPackageIsFoundByItsExactNameOnAndroidOnly) {
    BaseMobileAdsSDKManager::loggerEnabled = true;
    {
        TestEngine android;
        kit_testing::LogRecorder log;
        EXPECT_TRUE(BriskUtils::PackageAppIsPresent("com.whatsapp"));
        EXPECT_TRUE(log.Has("[Warning] Google: com.whatsapp has installed "));
        EXPECT_FALSE(BriskUtils::PackageAppIsPresent("com.WhatsApp"));
        EXPECT_FALSE(BriskUtils::PackageAppIsPresent("com.whatsap"));
        EXPECT_FALSE(BriskUtils::PackageAppIsPresent(""));
        EXPECT_TRUE(BriskUtils::PackageAppIsPresent("com.brisk.carparking")) << "the app itself";
    }
    TestEngine ios(OnDevice("ios-phone"));
    EXPECT_FALSE(BriskUtils::PackageAppIsPresent("com.brisk.carparking")) << "never looks";
}

TEST_F(Foundations, TheUpdateAddressIsPlainConcatenation) {
    MobileAdsSDK::StorePref::GD_SERVER = "http://updates.example";
    EXPECT_EQ(MobileAdsSDK::CheckUpdate::UrlUpdate(),
              "http://updates.example/mobileads/checkupdate");
    MobileAdsSDK::StorePref::GD_SERVER = "http://updates.example/";
    EXPECT_EQ(MobileAdsSDK::CheckUpdate::UrlUpdate(),
              "http://updates.example//mobileads/checkupdate");
}

}  // namespace
