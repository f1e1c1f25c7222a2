#include "ads/core/RemoteConfig.h"

#include <algorithm>

namespace MobileAdsSDK {

namespace {

// The reader stands on the standard library alone (its fuzz target is built without the
// engine), so it trims for itself, by the same rule as engine::Trim.
constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

bool RemoteConfigReader::Next(ConfigLine& line) {
    if (done_) return false;
    const std::size_t end = rest_.find_first_of("\r\n");
    std::string_view text = rest_.substr(0, end);
    if (end == std::string_view::npos) {
        done_ = true;
        rest_ = {};
    } else {
        const bool crlf = rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
        rest_.remove_prefix(end + (crlf ? 2 : 1));
    }
    line.text = text;
    line.pieces = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '='));
    const std::size_t first = text.find('=');
    if (first == std::string_view::npos) {
        line.key = Trim(text);
        line.value = {};
        return true;
    }
    const std::size_t second = text.find('=', first + 1);
    line.key = Trim(text.substr(0, first));
    line.value = Trim(text.substr(
        first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
    return true;
}

}  // namespace MobileAdsSDK
