// Ga4Checker: what a GA4 measurement-protocol body must be, checked from the protocol's
// published rules (docs of the protocol and its event collection limits), not from our sender:
// the body's fields and their types, at most 25 events, 25 parameters an event and 25 user
// properties, names of at most 40 characters (24 for user properties) that start with a letter
// and hold only letters, digits and underscores, no reserved event name, parameter name or
// prefix, parameter values of at most 100 characters, user property values of at most 36, the
// consent values, and the 130 kB bound.
//
//     EXPECT_EQ(Ga4Problems(body), std::vector<std::string>{});
#pragma once

#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace analytics_testing {

// Judges the text of one GA4 request and returns a list of what breaks the rules, empty when
// nothing does. Ga4Problems parses the body, then goes through its top-level fields, user
// properties, consent and events, and collects faults instead of stopping at the first, except
// where nothing more can be read. Value limits count characters, not bytes, so Utf8Characters
// skips UTF-8 continuation bytes, those starting with the bits 10: a four-byte emoji counts as 1.
// No sender code is used, so a mistake there is not repeated here.
inline std::size_t Utf8Characters(const std::string& text) {
    std::size_t n = 0;
    for (const unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

// The faults come as readable texts in the order found, so a test that compares the list with an
// empty one prints what is wrong when it fails.
inline std::vector<std::string> Ga4Problems(const std::string& body) {
    std::vector<std::string> problems;
    auto problem = [&](const std::string& p) { problems.push_back(p); };
    // Measured in bytes on the text as sent: 130,000 passes and 130,001 is reported.
    if (body.size() > 130 * 1000) problem("body over 130 kB");
    // The false turns off exceptions, so malformed text gives a discarded value. The early return
    // below then answers with its single entry, as no field can be looked at.
    const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return {"not a JSON object"};

    // Used with regex_match, which has to cover the whole name, so the pattern needs no anchors:
    // "level-win" fails at the dash, and an empty name fails for want of a first letter.
    static const std::regex kName("[A-Za-z][A-Za-z0-9_]*");
    static const std::set<std::string> kReservedEvents = {"ad_activeview",
                                                          "ad_click",
                                                          "ad_exposure",
                                                          "ad_impression",
                                                          "ad_query",
                                                          "ad_reward",
                                                          "adunit_exposure",
                                                          "app_clear_data",
                                                          "app_exception",
                                                          "app_install",
                                                          "app_remove",
                                                          "app_store_refund",
                                                          "app_update",
                                                          "app_upgrade",
                                                          "error",
                                                          "first_open",
                                                          "first_visit",
                                                          "in_app_purchase",
                                                          "notification_dismiss",
                                                          "notification_foreground",
                                                          "notification_open",
                                                          "notification_receive",
                                                          "os_update",
                                                          "screen_view",
                                                          "session_start",
                                                          "user_engagement"};
    static const std::set<std::string> kReservedParams = {"gclid", "session_number"};
    static const std::set<std::string> kReservedUserProperties = {
        "first_open_time", "first_visit_time", "last_deep_link_referrer", "user_id",
        "first_open_after_install"};
    // Looks only at the start of the name: "google_x" is caught, "my_google_x" is not. The "gtag."
    // prefix is barred for parameters alone, hence the flag.
    auto reservedPrefix = [](const std::string& name, bool parameter) {
        for (const char* prefix : {"_", "firebase_", "ga_", "google_"})
            if (name.rfind(prefix, 0) == 0) return true;
        return parameter && name.rfind("gtag.", 0) == 0;
    };

    static const std::set<std::string> kTopLevel = {
        "client_id",       "app_instance_id", "user_id", "timestamp_micros",
        "user_properties", "consent",         "events",  "non_personalized_ads"};
    // Catches misspelt fields, which would otherwise pass unseen because nearly all the checks
    // below apply only to fields that are present.
    for (const auto& [key, value] : doc.items())
        if (!kTopLevel.contains(key)) problem("unknown field " + key);
    const bool web = doc.contains("client_id");
    // The two flags are equal when both ids are present or both are missing, and either is a
    // fault; exactly one of them must be there.
    if (web == doc.contains("app_instance_id")) problem("needs client_id or app_instance_id");
    // The body is const, and operator[] on a const object must not be given a missing key, so
    // presence is tested first here and in the checks that follow.
    if (web && !doc["client_id"].is_string()) problem("client_id not a text");
    if (doc.contains("user_id") && !doc["user_id"].is_string()) problem("user_id not a text");
    // Refuses a fraction such as 1.5 and also a number written as a text.
    if (doc.contains("timestamp_micros") && !doc["timestamp_micros"].is_number_integer())
        problem("timestamp_micros not a whole number");

    if (doc.contains("user_properties")) {
        const auto& properties = doc["user_properties"];
        if (!properties.is_object()) {
            problem("user_properties not an object");
        } else {
            if (properties.size() > 25) problem("over 25 user properties");
            for (const auto& [name, value] : properties.items()) {
                // Bytes can stand for characters here, since a name with anything but ASCII fails
                // the pattern anyway. The tests are joined in one condition, so a name that breaks
                // several rules is listed once.
                if (name.size() > 24 || !std::regex_match(name, kName) ||
                    reservedPrefix(name, false) || kReservedUserProperties.contains(name))
                    problem("user property name " + name);
                // Each property is wrapped in an object, as in {"cars_owned": {"value": "3"}}; a
                // bare "3" is reported. The length limit applies to texts only, so a number
                // passes.
                if (!value.is_object() || !value.contains("value")) {
                    problem("user property " + name + " without a value");
                } else if (value["value"].is_string() &&
                           Utf8Characters(value["value"].get<std::string>()) > 36) {
                    problem("user property " + name + " value over 36 characters");
                }
            }
        }
    }
    if (doc.contains("consent")) {
        const auto& consent = doc["consent"];
        if (!consent.is_object()) problem("consent not an object");
        for (const auto& [name, value] : consent.items()) {
            if (name != "ad_user_data" && name != "ad_personalization")
                problem("consent field " + name);
            // The match is exact: "granted" or true would be reported. Either consent field may be
            // left out.
            if (value != "GRANTED" && value != "DENIED") problem("consent value of " + name);
        }
    }

    // The comma adds the entry and then returns the whole list, so faults found earlier are kept.
    if (!doc.contains("events") || !doc["events"].is_array() || doc["events"].empty())
        return problems.push_back("events missing or empty"), problems;
    const auto& events = doc["events"];
    if (events.size() > 25) problem("over 25 events");
    for (const auto& event : events) {
        if (!event.is_object() || !event.contains("name") || !event["name"].is_string()) {
            problem("an event without a name");
            // Skips only this event; the ones after it are still checked.
            continue;
        }
        const std::string name = event["name"];
        if (name.size() > 40 || !std::regex_match(name, kName)) problem("event name " + name);
        if (kReservedEvents.contains(name)) problem("reserved event name " + name);
        for (const auto& [key, value] : event.items())
            if (key != "name" && key != "params") problem("unknown event field " + key);
        // An event may come without parameters, so this is no fault.
        if (!event.contains("params")) continue;
        const auto& params = event["params"];
        if (!params.is_object()) {
            problem("params of " + name + " not an object");
            continue;
        }
        if (params.size() > 25) problem("over 25 parameters in " + name);
        for (const auto& [param, value] : params.items()) {
            if (param.size() > 40 || !std::regex_match(param, kName) ||
                reservedPrefix(param, true) || kReservedParams.contains(param))
                problem("parameter name " + param);
            // A hundred two-byte letters pass although they take 200 bytes; the 101st character is
            // one too many.
            if (value.is_string() && Utf8Characters(value.get<std::string>()) > 100)
                problem("parameter " + param + " over 100 characters");
            // Reports true, null, lists and nested objects.
            if (!value.is_string() && !value.is_number()) problem("parameter " + param + " type");
        }
    }
    return problems;
}

}  // namespace analytics_testing
