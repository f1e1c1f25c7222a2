// Fields: read-only access to the JSON fields of a template (a component's settings, a device
// profile, a scene). Getters take a default: a missing field gives it silently, a field of the
// wrong type gives it with a warning in the log that names where the field came from.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Result.h"

namespace engine {

class Fields;

/// Ok when `fields`, a whole file's, hold a JSON object; otherwise an error that names
/// `label`, the file (when it resolved) and what the file holds instead ("an array", "a
/// string", ...), for a scene or a template refused whole.
[[nodiscard]] Status RefuseUnlessObject(const Fields& fields, const std::string& label,
                                        const Result<std::filesystem::path>& file);

class Fields {
  public:
    /// No fields.
    Fields();
    /// Parses a JSON text; `source` names it in messages (a file or a resource path).
    static Result<Fields> Parse(std::string_view jsonText, std::string source = {});

    [[nodiscard]] bool Has(std::string_view key) const;
    [[nodiscard]] bool IsObject() const;
    [[nodiscard]] bool IsArray() const;
    [[nodiscard]] bool IsString() const;

    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    [[nodiscard]] float GetFloat(std::string_view key, float fallback = 0.0f) const;
    [[nodiscard]] double GetDouble(std::string_view key, double fallback = 0.0) const;
    [[nodiscard]] int GetInt(std::string_view key, int fallback = 0) const;
    [[nodiscard]] bool GetBool(std::string_view key, bool fallback = false) const;
    /// A list of three numbers.
    [[nodiscard]] Vector3 GetVector3(std::string_view key, Vector3 fallback = {}) const;
    [[nodiscard]] std::vector<std::string> GetStringList(std::string_view key) const;
    /// A list of three or four numbers from 0 to 1 (alpha 1 when left out).
    [[nodiscard]] Color GetColor(std::string_view key, Color fallback = {}) const;
    /// A material: {"name": "Warning", "color": [r, g, b, a], "emission": [r, g, b]} (each
    /// optional), or only its colour as a list. Every call makes a new material; anything else
    /// warns and gives the fallback.
    [[nodiscard]] MaterialPtr GetMaterial(std::string_view key, MaterialPtr fallback = {}) const;
    /// A list of materials, each as GetMaterial takes it; an entry that is not a material warns
    /// and is left out.
    [[nodiscard]] std::vector<MaterialPtr> GetMaterialList(std::string_view key) const;
    /// These fields read as a material (see GetMaterial); null when they are not one.
    [[nodiscard]] MaterialPtr AsMaterial() const;
    /// The object under `key` (no fields when missing).
    [[nodiscard]] Fields Get(std::string_view key) const;
    /// The entries of the list under `key` (none when missing).
    [[nodiscard]] std::vector<Fields> GetList(std::string_view key) const;
    /// The keys of this object, in the order of the text.
    [[nodiscard]] std::vector<std::string> Keys() const;
    /// This value as text when it is a string.
    [[nodiscard]] std::string AsString(std::string_view fallback = {}) const;

    /// Where these fields came from, for messages: source and path inside it.
    [[nodiscard]] const std::string& where() const { return where_; }
    /// The JSON text of these fields (compact, keys in their original order).
    [[nodiscard]] std::string ToJson() const;

    /// Access for engine code that builds on the JSON form directly.
    [[nodiscard]] const nlohmann::ordered_json& json() const { return *node_; }
    Fields(std::shared_ptr<const nlohmann::ordered_json> root, const nlohmann::ordered_json* node,
           std::string where);

  private:
    void WarnType(std::string_view key, const char* expected) const;

    std::shared_ptr<const nlohmann::ordered_json> root_;  // keeps `node_` alive
    const nlohmann::ordered_json* node_;
    std::string where_;
};

}  // namespace engine
