// Reading the UI components' template fields: pairs of numbers, colours and enumeration names.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Result.h"

namespace engine::ui::detail {

/// A list of two numbers; anything else warns and gives the fallback.
inline Vector2 GetVector2(const Fields& f, std::string_view key, Vector2 fallback) {
    if (!f.Has(key)) return fallback;
    const auto& v = f.json()[std::string(key)];
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        return {v[0].get<float>(), v[1].get<float>()};
    }
    Log::Warning(f.where() + ": field \"" + std::string(key) +
                 "\" should be a list of two numbers; using the default");
    return fallback;
}

/// A list of three or four numbers from 0 to 1 (alpha 1 when left out).
inline Color GetColor(const Fields& f, std::string_view key, Color fallback) {
    return f.GetColor(key, fallback);
}

/// The member named by the text under `key` (unchanged when missing); an unknown name is an
/// error that lists the known ones.
template <class E, size_t N>
Status GetEnum(const Fields& f, std::string_view key, const std::array<const char*, N>& names,
               E& out) {
    if (!f.Has(key)) return Status::Ok();
    const std::string text = f.GetString(key);
    for (size_t i = 0; i < N; ++i) {
        if (text == names[i]) {
            out = static_cast<E>(i);
            return Status::Ok();
        }
    }
    std::string known;
    for (size_t i = 0; i < N; ++i)
        known += (i ? ", " : "") + std::string(names[i]);
    return Status::Error(f.where() + ": field \"" + std::string(key) + "\" is \"" + text +
                         "\", not one of " + known);
}

}  // namespace engine::ui::detail
