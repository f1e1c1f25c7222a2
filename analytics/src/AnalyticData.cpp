/*
 * Holds a hit's fields as an ordered list of unique names, which becomes a web form for posting.
 */
#include "analytics/AnalyticData.h"

namespace AnalyticsSDK {

namespace {
constexpr std::size_t kTypicalFields = 24;
}  // namespace

void AnalyticData::AddField(std::string_view fieldName, std::string value) {
    // A known name keeps its place and gets the new value: a=1, b=2, then a=3 gives a=3, b=2. This
    // keeps names unique, so Get can stop at the first match.
    for (Field& field : fields_) {
        if (field.first == fieldName) {
            field.second = std::move(value);
            return;
        }
    }
    // A hit has some twenty fields: one allocation of the list instead of five.
    if (fields_.empty()) fields_.reserve(kTypicalFields);
    fields_.emplace_back(std::string(fieldName), std::move(value));
}

void AnalyticData::AddField(std::string_view fieldName, int i) {
    AddField(fieldName, std::to_string(i));
}

std::optional<std::string> AnalyticData::Get(std::string_view fieldName) const {
    for (const Field& field : fields_)
        if (field.first == fieldName) return field.second;
    return std::nullopt;
}

engine::WebForm AnalyticData::GetWWForm() const {
    engine::WebForm form;
    for (const auto& [name, value] : fields_)
        form.AddField(name, value);
    return form;
}

}  // namespace AnalyticsSDK
