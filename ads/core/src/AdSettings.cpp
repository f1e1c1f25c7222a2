/*
 * Turns the JSON text of the ad settings into AdSettings and gives access to a network's id slots.
 * Parse checks the document and its top-level fields, then hands each list element to ParseEntry;
 * the first problem ends the parse with a message that starts with the source name, so a caller
 * never gets half-read settings. A field that is absent or null keeps its default, but an absent
 * network list leaves no list at all.
 */
#include "ads/core/AdSettings.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Text.h"

namespace MobileAdsSDK {

AdvertiserSettings::AdvertiserSettings(AdvertiserType advertiser, std::string sdkLink,
                                       std::string preprocessorDirective,
                                       std::optional<std::vector<AdvertiserId>> infoList)
    : advertiser(advertiser),
      preprocessorDirective(std::move(preprocessorDirective)),
      sdkLink(std::move(sdkLink)),
      infoList(std::move(infoList)) {}

// The enumerator's number is the index into infoList. Without a list, or with one too short,
// nothing is stored: a list of two slots ignores a write to slot 2. A negative enumerator becomes
// a huge index and is ignored too. Passing nullopt clears the slot's id.
void AdvertiserSettings::Data(InfoAdsType infoAdsType, std::optional<std::string> value) {
    const auto slot = static_cast<std::size_t>(infoAdsType);
    if (infoList && slot < infoList->size()) (*infoList)[slot].data = std::move(value);
}

// Blanks are trimmed from the returned copy only; the slot keeps its text as written. A missing
// list, slot or id gives the empty text, so a caller cannot tell them apart.
std::string AdvertiserSettings::Data(InfoAdsType infoAdsType) const {
    const auto slot = static_cast<std::size_t>(infoAdsType);
    if (!infoList || slot >= infoList->size() || !(*infoList)[slot].data) return {};
    return std::string(engine::Trim(*(*infoList)[slot].data));
}

namespace {

using nlohmann::json;

// Reads `key` of `object` into `out` when present; a value of the wrong kind is an error.
template <class T>
engine::Status Read(const json& object, const char* key, T& out, const std::string& where) {
    const auto it = object.find(key);
    // Leaving `out` untouched lets the caller set the default beforehand.
    if (it == object.end() || it->is_null()) return engine::Status::Ok();
    try {
        out = it->get<T>();
    } catch (const json::exception&) {
        return engine::Status::Error(where + ": \"" + key + "\" has the wrong type");
    }
    return engine::Status::Ok();
}

// Reads a 32-bit integer: a JSON integer in range. A fraction, a boolean or a number out of
// range is refused rather than cut down to some other weight.
engine::Status ReadInt(const json& object, const char* key, int& out, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return engine::Status::Ok();
    if (it->is_number_integer()) {
        // The parser keeps non-negative integers as unsigned and negative ones as signed, so each
        // is fetched in its own 64-bit type and compared before the cast: 3000000000 is refused
        // instead of wrapping. An integer too large for 64 bits is parsed as a floating-point
        // number and ends in the error below.
        if (it->is_number_unsigned()) {
            const auto v = it->get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                out = static_cast<int>(v);
                return engine::Status::Ok();
            }
        } else {
            const auto v = it->get<std::int64_t>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                out = static_cast<int>(v);
                return engine::Status::Ok();
            }
        }
    }
    return engine::Status::Error(where + ": \"" + key + "\" is not a 32-bit integer");
}

engine::Result<AdvertiserSettings> ParseEntry(const json& entry, const std::string& where) {
    if (!entry.is_object())
        return engine::Status::Error(where + ": a network entry is not an object");
    AdvertiserSettings s;
    std::string advertiser;
    if (auto st = Read(entry, "advertiser", advertiser, where); !st)
        return engine::Status::Error(st.error());
    // A network outside the built-in names is found only through the registry, so it must be known
    // there before the settings are parsed.
    const auto type = ParseAdvertiserType(advertiser);
    if (!type) return engine::Status::Error(where + ": unknown advertiser \"" + advertiser + "\"");
    s.advertiser = *type;
    // All five reads run, in this order, before the first status is checked. With both weight and
    // sdkLink wrong, the error reported is the one for weight.
    for (auto st :
         {Read(entry, "useSDK", s.useSDK, where), ReadInt(entry, "weight", s.weight, where),
          Read(entry, "directedForChildren", s.directedForChildren, where),
          Read(entry, "sdkLink", s.sdkLink, where),
          Read(entry, "preprocessorDirective", s.preprocessorDirective, where)}) {
        if (!st) return engine::Status::Error(st.error());
    }
    const auto list = entry.find("infoList");
    if (list != entry.end() && !list->is_null()) {
        if (!list->is_array()) return engine::Status::Error(where + ": \"infoList\" is not a list");
        // Created even for an empty JSON list, which keeps "no slots" distinct from "no list
        // given".
        s.infoList.emplace();
        for (const json& slot : *list) {
            if (!slot.is_object())
                return engine::Status::Error(where + ": an id slot is not an object");
            AdvertiserId id;
            if (auto st = Read(slot, "displayName", id.displayName, where); !st)
                return engine::Status::Error(st.error());
            const auto d = slot.find("data");
            if (d != slot.end() && !d->is_null()) {
                if (!d->is_string()) return engine::Status::Error(where + ": an id is not a text");
                id.data = d->get<std::string>();
            }
            // A slot without data is still appended, because slots are found by position; skipping
            // it would shift every later id to the wrong type.
            s.infoList->push_back(std::move(id));
        }
    }
    return s;
}

}  // namespace

engine::Result<AdSettings> AdSettings::Parse(std::string_view text, const std::string& source) {
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return engine::Status::Error(source + ": not valid JSON");
    if (!doc.is_object()) return engine::Status::Error(source + ": not a JSON object");
    AdSettings settings;
    // Applies only when the field is absent or null; an unknown mode is refused below, not
    // replaced by this one.
    std::string mode = "OrderMediation";
    if (auto st = Read(doc, "mediationMode", mode, source); !st)
        return engine::Status::Error(st.error());
    const auto parsed = ParseMediationMode(mode);
    if (!parsed) return engine::Status::Error(source + ": unknown mediation mode \"" + mode + "\"");
    settings.mediationMode = *parsed;
    if (auto st = Read(doc, "isTestAdsMode", settings.isTestAdsMode, source); !st)
        return engine::Status::Error(st.error());
    const auto list = doc.find("advertiserSettings");
    if (list == doc.end() || list->is_null()) {
        // Dropping the list tells the caller that none was given, as opposed to an empty one.
        settings.advertiserSettings.reset();
        return settings;
    }
    if (!list->is_array())
        return engine::Status::Error(source + ": \"advertiserSettings\" is not a list");
    for (const json& entry : *list) {
        auto parsedEntry = ParseEntry(entry, source);
        if (!parsedEntry) return engine::Status::Error(parsedEntry.error());
        // The optional is used without being created here, so a new AdSettings must already hold a
        // list.
        settings.advertiserSettings->push_back(std::move(parsedEntry).value());
    }
    return settings;
}

}  // namespace MobileAdsSDK
