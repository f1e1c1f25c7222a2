/*
 * Finds which ad format an id serves and builds the simulator's unit key from it. The first use of
 * a Dashboard reads its network's entries from the running engine's content folder; the map then
 * stays in the object, so later changes to the file are not seen.
 */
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

// The placements of `network` and what each serves, from the running engine's content folder.
std::map<std::string, adsim::Format> Read(const std::string& network) {
    std::map<std::string, adsim::Format> formats;
    engine::Result<std::string> text = engine::Engine::Current().resources().ReadText(kFile);
    if (!text) {
        Warn(std::string("no ") + kFile + " (" + text.error() + "): every id serves interstitials");
        return formats;
    }
    // With exceptions off, broken text gives a discarded value, which is no object either, so the
    // test below catches both cases.
    const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (!root.is_object()) {
        Warn(std::string(kFile) + " is no JSON object: every id serves interstitials");
        return formats;
    }
    const auto entry = root.find(network);
    // A network that the file does not list gives an empty map without a warning.
    if (entry == root.end() || !entry->is_object()) return formats;
    for (auto it = entry->begin(); it != entry->end(); ++it) {
        // A value that is no string is treated like an unknown name: that id is skipped and the
        // others still count.
        const std::optional<adsim::Format> format =
            it->is_string() ? ParseFormat(it->get<std::string>()) : std::nullopt;
        if (format)
            formats[it.key()] = *format;
        else
            Warn(network + " id \"" + it.key() + "\" has no known format");
    }
    return formats;
}

}  // namespace

adsim::UnitKey Dashboard::UnitOf(const std::string& id) {
    const auto& formats = Formats();
    const auto it = formats.find(id);
    return adsim::UnitKey{network_, it == formats.end() ? adsim::Format::Interstitial : it->second,
                          id};
}

std::map<std::string, adsim::Format>& Dashboard::Formats() {
    // An empty map also counts as read, so a missing file is warned about once per Dashboard, not
    // at each lookup.
    if (!formats_) formats_ = Read(network_);
    return *formats_;
}

}  // namespace platform::events
