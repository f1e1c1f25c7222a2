#include "analytics/BriskFacebook.h"

#include <algorithm>

#include "ads/core/LogUtils.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/WebRequest.h"

namespace MobileAdsSDK {

namespace {

bool IsAppId(const std::string& appID) {
    return !appID.empty() && appID.size() <= 32 &&
           std::all_of(appID.begin(), appID.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void BriskFacebook::InitSDK(engine::Component& mono, const std::string& appID) {
    mono.StartRoutine(PostInstallActivity(appID));
}

engine::Routine BriskFacebook::PostInstallActivity(std::string appID) {
    if (!IsAppId(appID)) {
        // Not echoed: a token pasted in the wrong place would end up in the log, and line
        // breaks in it would write lines of their own.
        engine::Log::Error("Facebook app id is not a number; no install activity is posted");
        co_return;
    }
    const engine::Application& app = engine::Engine::Current().application();
    const std::string url = GRAPH_URL + "/" + appID + "/activities";
    LogUtils::Log("Facebook SDK init: ", app.deviceUniqueIdentifier(), " |app: ", appID);

    engine::WebForm form;
    form.AddField("sdk", "android");  // on every platform
    form.AddField("event", "MOBILE_APP_INSTALL");
    form.AddField("format", "json");
    form.AddField("attribution", app.deviceUniqueIdentifier());
    form.AddField("auto_publish", "false");
    form.AddField("application_tracking_enabled", "true");
    form.AddField("migration_bundle", "fbsdk:20190718");
    form.AddField("application_package_name", app.identifier());

    auto request = engine::WebRequest::Post(url, form);
    request.SetRequestHeader("Cache-Control", "max-age=0, no-cache, no-store");
    request.SetRequestHeader("Pragma", "no-cache");
    request.SetRequestHeader("Accept", "application/json");
    request.SetMaxResponseBytes(kMaxAnswerBytes);
    request.Send();
    co_await request;

    // An answer with an error status still counts as an answer: its body is what is logged.
    const engine::WebResult result = request.result();
    if (result == engine::WebResult::ConnectionError ||
        result == engine::WebResult::DataProcessingError) {
        engine::Log::Info(std::string("Facebook error: ") + engine::BoolText(true));
    } else {
        engine::Log::Info("Facebook inited: " + request.text());
    }
}

}  // namespace MobileAdsSDK
