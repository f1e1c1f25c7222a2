// AnalyticData: the fields of one measurement-protocol hit ("t", "tid", "cd3", ...), kept in the
// order they were first added, each name once, and posted as a URL-encoded form.
//
//     AnalyticsSDK::AnalyticData hit;
//     hit.AddField("v", "1");
//     hit.AddField("ev", 5);                 // "5"
//     auto request = engine::WebRequest::Post(url, hit.GetWWForm());
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/WebRequest.h"

namespace AnalyticsSDK {

class AnalyticData {
  public:
    using Field = std::pair<std::string, std::string>;

    /// Adds the field; a name already present keeps its place and takes the new value, so a
    /// hit never carries a parameter twice (a resent hit's "qt", say).
    void AddField(std::string_view fieldName, std::string value);
    /// The same with `i` as decimal text.
    void AddField(std::string_view fieldName, int i);

    /// The value of a field; absent when there is none of that name.
    [[nodiscard]] std::optional<std::string> Get(std::string_view fieldName) const;
    [[nodiscard]] bool Has(std::string_view fieldName) const { return Get(fieldName).has_value(); }
    /// Every field in insertion order.
    [[nodiscard]] const std::vector<Field>& fields() const { return fields_; }

    /// The fields as a URL-encoded form (UTF-8, insertion order), ready for an HTTP POST.
    [[nodiscard]] engine::WebForm GetWWForm() const;

  private:
    // A hit has some twenty fields: a list searched in order beats a map and keeps the order.
    std::vector<Field> fields_;
};

}  // namespace AnalyticsSDK
