/*
 * Checks event and user property names against fixed lists and limits, and returns the first
 * problem as a readable sentence, or an empty string when there is none. Both public checks share
 * one test of a name's form and add their own reserved names, prefixes and limits around it. The
 * code keeps no state and changes nothing, so the order of the tests decides only which problem is
 * reported.
 */
#include "EventRules.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace AnalyticsSDK::event_rules {

namespace {

// Compared whole and case-sensitively: "session_start" is refused, while "session_start_2" and
// "Session_start" pass.
constexpr std::array<std::string_view, 26> kReservedEvents = {"ad_activeview",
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
// engagement_time_msec and session_id may be sent as they are meant; these may not be sent.
constexpr std::array<std::string_view, 2> kReservedParams = {"gclid", "session_number"};
constexpr std::array<std::string_view, 5> kReservedUserProperties = {
    "first_open_time", "first_visit_time", "last_deep_link_referrer", "user_id",
    "first_open_after_install"};
// The array size must equal the number of entries. A spare slot would hold an empty view, which
// every name starts with, so every parameter would be refused.
constexpr std::array<std::string_view, 5> kReservedPrefixes = {"_", "firebase_", "ga_", "google_",
                                                               "gtag."};

// Plain ASCII ranges keep the locale out of it, and the bytes of an accented UTF-8 letter fail.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// `what` opens the message, so one test serves events, parameters and user properties.
std::string NameProblem(std::string_view what, std::string_view name) {
    if (name.empty()) return std::string(what) + " name is empty";
    // Counts bytes, which equal characters in any name that passes the form test below. 40 passes,
    // 41 is refused.
    if (name.size() > kMaxNameLength)
        return std::string(what) + " name \"" + std::string(name) + "\" is over 40 characters";
    // front() needs a character, which the empty test above guarantees. "level_2" passes;
    // "2_level" and "level-2" do not.
    const bool wellFormed =
        IsLetter(name.front()) && std::all_of(name.begin(), name.end(), [](char c) {
            return IsLetter(c) || (c >= '0' && c <= '9') || c == '_';
        });
    if (!wellFormed)
        return std::string(what) + " name \"" + std::string(name) +
               "\" is not a letter followed by letters, digits and underscores";
    return {};
}

template <std::size_t N>
bool In(const std::array<std::string_view, N>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

std::string Problem(const HitEvent& event) {
    if (std::string p = NameProblem("the event", event.name); !p.empty()) return p;
    if (In(kReservedEvents, event.name)) return "the event name \"" + event.name + "\" is reserved";
    // Counts entries, so a name given twice counts twice; 25 pass and 26 are refused.
    if (event.params.size() > kMaxParams)
        return "the event \"" + event.name + "\" has over 25 parameters";
    for (const HitEvent::Param& param : event.params) {
        // Prefixes come before the form test because "_x" and "gtag.x" would fail that too, with a
        // message that hides the real reason.
        for (std::string_view prefix : kReservedPrefixes)
            if (param.name.starts_with(prefix))
                return "the parameter name \"" + param.name + "\" has a reserved prefix";
        if (std::string p = NameProblem("the parameter", param.name); !p.empty()) return p;
        if (In(kReservedParams, param.name))
            return "the parameter name \"" + param.name + "\" is reserved";
    }
    return {};
}

std::string UserPropertyProblem(const std::string& name) {
    // "gtag." is left out here, but such a name is still refused: its dot fails the form test
    // below.
    for (std::string_view prefix : kReservedPrefixes)
        if (prefix != "gtag." && name.starts_with(prefix))
            return "the user property name \"" + name + "\" has a reserved prefix";
    if (std::string p = NameProblem("the user property", name); !p.empty()) return p;
    // The shared test lets 40 characters through, so this tighter bound is needed: a name of 30
    // letters gets this far and is refused here.
    if (name.size() > kMaxUserPropertyNameLength)
        return "the user property name \"" + name + "\" is over 24 characters";
    if (In(kReservedUserProperties, name))
        return "the user property name \"" + name + "\" is reserved";
    return {};
}

}  // namespace AnalyticsSDK::event_rules
