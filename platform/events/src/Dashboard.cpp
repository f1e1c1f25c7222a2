#include "platform/events/Dashboard.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace platform::events {

namespace {

constexpr const char* kFile = "ad_dashboards.json";

std::optional<adsim::Format> ParseFormat(const std::string& name) {
    if (name == "Banner") return adsim::Format::Banner;
    if (name == "Interstitial") return adsim::Format::Interstitial;
    if (name == "Rewarded") return adsim::Format::Rewarded;
    return std::nullopt;
}

void Warn(const std::string& message) {
    engine::Log::Write(engine::LogType::Warning, "AdDashboard", message);
}

}  // namespace

std::map<std::string, adsim::Format> ReadDashboard(std::string_view network) {
    std::map<std::string, adsim::Format> formats;
    engine::Result<std::string> text = engine::Engine::Current().resources().ReadText(kFile);
    if (!text) {
        Warn(std::string("no ") + kFile + " (" + text.error() + "): every id serves interstitials");
        return formats;
    }
    const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (!root.is_object()) {
        Warn(std::string(kFile) + " is no JSON object: every id serves interstitials");
        return formats;
    }
    const auto entry = root.find(std::string(network));
    if (entry == root.end() || !entry->is_object()) return formats;
    for (auto it = entry->begin(); it != entry->end(); ++it) {
        const std::optional<adsim::Format> format =
            it->is_string() ? ParseFormat(it->get<std::string>()) : std::nullopt;
        if (format)
            formats[it.key()] = *format;
        else
            Warn(std::string(network) + " id \"" + it.key() + "\" has no known format");
    }
    return formats;
}

}  // namespace platform::events
