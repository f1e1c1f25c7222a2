// ShopFixture: the garage on a data folder of the test's own, with the store stand-in (its
// account beside the data folder), the purchase flow configured with the shipped public key,
// and helpers to buy through the garage's buttons and the store's sheet.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "GameFixture.h"
#include "engine/PlayerPrefs.h"
#include "platform/appmetrica/AppMetrica.h"
#include "platform/billing/BillingClient.h"
#include "shop/ShopConfig.h"

namespace shop_testing {

/// The names of the app-metrics events reported so far, in order.
inline std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const auto& e : platform::appmetrica::AppMetrica::reportedEvents())
        names.push_back(e.name);
    return names;
}

/// A device: the game's data folder and, beside it, the store's account.
struct Device {
    testing_support::TempDir dir;
    [[nodiscard]] std::filesystem::path data() const { return dir.path() / "data"; }
    [[nodiscard]] std::filesystem::path account() const {
        return platform::billing::BillingClient::AccountFileFor(data());
    }
    /// The app's data goes; the store's account stays.
    void Reinstall() const { std::filesystem::remove_all(data()); }
};

/// The garage started on `device`, the purchase flow configured as the program configures it.
struct ShopGarage {
    explicit ShopGarage(const Device& device, const std::function<void()>& setUp = {})
        : g(
              "Menu1",
              [&] {
                  parking::shop::Configure(
                      parking::BuildSettings::Load(testing_support::AssetsDir()).Shop());
                  if (setUp) setUp();
              },
              Options(device)) {
        g.t.Step();
    }
    ~ShopGarage() { parking::shop::Configure({}); }

    static testing_support::TestEngineOptions Options(const Device& device) {
        testing_support::TestEngineOptions o;
        o.dataDir = device.data();
        return o;
    }

    platform::billing::BillingClient& store() {
        return platform::billing::BillingClient::Current();
    }
    [[nodiscard]] int coins() { return engine::PlayerPrefs::GetInt("COIN", 0); }
    [[nodiscard]] int removeAds() { return engine::PlayerPrefs::GetInt("REMOVE_ADS_KEY", 0); }

    /// Opens the shop and presses the entry `entry`; the store's sheet shows.
    void Tap(const std::string& panelButton, const std::string& entry) {
        g.Click(panelButton);
        g.t.Step();
        g.Click(entry);
        g.t.Steps(2);
    }

    /// The same, then BUY on the sheet, and the frames in which the game hears of it.
    void Buy(const std::string& panelButton, const std::string& entry) {
        Tap(panelButton, entry);
        g.Click("StoreBuy");
        g.t.Steps(3);
    }

    game_testing::GarageScene g;
};

}  // namespace shop_testing
