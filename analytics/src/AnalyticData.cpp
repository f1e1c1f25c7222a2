#include "analytics/AnalyticData.h"

namespace AnalyticsSDK {

void AnalyticData::AddField(std::string_view fieldName, std::string value) {
    for (Field& field : fields_) {
        if (field.first == fieldName) {
            field.second = std::move(value);
            return;
        }
    }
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
