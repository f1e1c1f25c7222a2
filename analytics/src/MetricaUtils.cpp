#include "analytics/MetricaUtils.h"

#include <memory>

#include "ads/core/BaseMobileAdsSDKManager.h"
#include "analytics/AdRevenueListener.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "platform/appmetrica/AppMetrica.h"

namespace BriskKit {

namespace {

using platform::appmetrica::AppMetrica;
using platform::appmetrica::AppMetricaHost;

// The kit the listener was registered with. The kit lives for the process, so this is once per
// process; a host that starts a new engine (and with it a new kit) registers again.
engine::ComponentRef<MobileAdsSDK::BaseMobileAdsSDKManager>& RegisteredKit() {
    static engine::ComponentRef<MobileAdsSDK::BaseMobileAdsSDKManager> kit;
    return kit;
}

}  // namespace

void AnalyticListenner::LogEvent(const std::string& action, const std::string& message) {
    AppMetrica::ReportEvent("Ads", {{"action", action}, {"message", message}});
    AppMetrica::SendEventsBuffer();
}

void MetricaUtils::Init(const std::string& ApiKey) {
    engine::World& world = engine::Engine::Current().world();
    if (!world.FindObjectOfType<AppMetricaHost>()) {
        engine::Object& object = world.CreateObject(OBJECT_NAME);
        world.DontDestroyOnLoad(object);
        object.AddComponent<AppMetricaHost>().ActivateWithKey(ApiKey);
    }
    auto& kit = MobileAdsSDK::BaseMobileAdsSDKManager::Instance();
    if (RegisteredKit().get() != &kit) {
        kit.addAnalyticListener(std::make_shared<AnalyticListenner>());
        kit.addPaidEventListener(std::make_shared<AdRevenueListener>());
        RegisteredKit() = &kit;
    }
}

void MetricaUtils::Restore() {
    AppMetrica::ReportEvent("Restore");
    AppMetrica::SendEventsBuffer();
}

void MetricaUtils::AddToCart(const std::string& sku) {
    AppMetrica::ReportEvent("AddToCart", {{"Android", sku}});
    AppMetrica::SendEventsBuffer();
}

void MetricaUtils::Purchase(const std::string& sku, bool success) {
    AppMetrica::ReportEvent(success ? "PurchaseDone" : "PurchaseFailed", {{"Android", sku}});
    AppMetrica::SendEventsBuffer();
}

}  // namespace BriskKit
