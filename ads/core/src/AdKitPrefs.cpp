/*
 * Reads the kit's switches, second counts and consent record from the preference store at each
 * call; nothing is cached here. Switches and seconds are texts whose absent keys take the default
 * of their table row. Consent is one JSON object under a single key, and StoredConsent and
 * StoreConsent must agree on its field names and enum numbers.
 */
#include "ads/core/AdKitPrefs.h"

#include <nlohmann/json.hpp>

#include "ads/core/LogUtils.h"
#include "ads/core/PrefKeyTable.h"
#include "ads/core/StorePref.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"

namespace MobileAdsSDK {

namespace {

// The row's default stands in only for an absent key: a stored text that is neither true nor false
// reads as off, even if the row says true.
bool ReadSwitch(const std::string& key, PrefKey row) {
    const std::string text = StorePref::Store().GetString(key, Row(row).defaultValue);
    return ParsePrefBool(text).value_or(false);
}

// Unlike a switch, a stored text that is no integer goes back to the row's default, and to 0 if
// that does not parse either.
double ReadSeconds(const std::string& key, PrefKey row) {
    const std::string text = StorePref::Store().GetString(key, Row(row).defaultValue);
    if (std::optional<int> value = ParsePrefInt(text)) return *value;
    return ParsePrefInt(Row(row).defaultValue).value_or(0);
}

// `last` is the highest enumerator accepted: with last 2, a stored 3 reads as 0, as does a missing
// field. A text in its place throws, which StoredConsent catches.
template <typename Enum>
Enum EnumOf(const nlohmann::json& json, const char* field, int last) {
    const int value = json.value(field, 0);
    return static_cast<Enum>(value >= 0 && value <= last ? value : 0);
}

}  // namespace

bool AdKitPrefs::ConsentHold() {
    return ReadSwitch(StorePref::CONSENT_HOLD, PrefKey::CONSENT_HOLD);
}

bool AdKitPrefs::RetryPacing() {
    return ReadSwitch(StorePref::RETRY_PACING, PrefKey::RETRY_PACING);
}

double AdKitPrefs::AdTtlSeconds() {
    return ReadSeconds(StorePref::AD_TTL, PrefKey::AD_TTL);
}

double AdKitPrefs::ShowWatchdogSeconds() {
    return ReadSeconds(StorePref::SHOW_WATCHDOG, PrefKey::SHOW_WATCHDOG);
}

ConsentState AdKitPrefs::StoredConsent() {
    const std::string text = StorePref::Store().GetString(StorePref::CONSENT_STATE, "");
    ConsentState state;
    if (engine::Trim(text).empty()) return state;
    // With exceptions off, broken JSON gives a discarded value, which is not an object, so the
    // next check covers it too.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        LogUtils::LogWarning("AdsManager consent state unreadable, taken as unknown");
        return state;
    }
    try {
        state.gdprApplies = EnumOf<GdprApplies>(json, "gdprApplies", 2);
        state.gdprConsent = EnumOf<GDPRConsent>(json, "gdprConsent", 2);
        state.tcfString = json.value("tcf", std::string());
        state.usPrivacy = json.value("usPrivacy", std::string());
        state.gppString = json.value("gpp", std::string());
        state.childDirected = json.value("childDirected", false);
        state.underAgeOfConsent = json.value("underAge", false);
        state.tracking = EnumOf<TrackingAuthorization>(json, "tracking", 3);
    } catch (const nlohmann::json::exception&) {
        LogUtils::LogWarning("AdsManager consent state unreadable, taken as unknown");
        // A fresh state drops the fields filled before the throw, so a record counts whole or not
        // at all.
        return ConsentState{};
    }
    return state;
}

void AdKitPrefs::StoreConsent(const ConsentState& state) {
    const nlohmann::json json = {
        {"gdprApplies", static_cast<int>(state.gdprApplies)},
        {"gdprConsent", static_cast<int>(state.gdprConsent)},
        {"tcf", state.tcfString},
        {"usPrivacy", state.usPrivacy},
        {"gpp", state.gppString},
        {"childDirected", state.childDirected},
        {"underAge", state.underAgeOfConsent},
        {"tracking", static_cast<int>(state.tracking)},
    };
    (void)StorePref::Store().SetString(StorePref::CONSENT_STATE, json.dump());
}

}  // namespace MobileAdsSDK
