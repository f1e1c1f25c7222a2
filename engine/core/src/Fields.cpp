/*
 * Reads typed values out of a JSON document, with a fallback for what is absent or of the wrong
 * kind. Parse builds the document and returns a Fields on its top node; Get and GetList return
 * further Fields on inner nodes, which share ownership of the document. The keyed value getters
 * first ask Has, then check the type: a missing key is silent, a wrong type logs a warning with
 * the node's path. Only Parse and RefuseUnlessObject report errors, so strict callers must check
 * more themselves.
 */
#include "engine/Fields.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

using Json = nlohmann::ordered_json;

namespace {

// A number a float holds: finite and within its range (a wider one has no float value at all).
bool FitsFloat(double v) {
    // For example 1e39 is a good double but lies beyond a float's limit of about 3.4e38.
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

const Json& EmptyObject() {
    // Made once and never freed, so a Fields without a document can point at it even while statics
    // are being destroyed at exit.
    static const Json* empty = new Json(Json::object());
    return *empty;
}

// A list of three or four numbers (alpha 1 when left out).
bool ReadColor(const Json& v, Color& out) {
    // On failure out is untouched; ReadMaterial relies on this to keep a new material's default
    // colour when it tries an object as a colour first.
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    for (const Json& c : v) {
        if (!c.is_number()) return false;
    }
    out = Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                v.size() == 4 ? v[3].get<float>() : 1.0f);
    return true;
}

// A material object, or a colour list standing for a material of that colour.
MaterialPtr ReadMaterial(const Json& v) {
    auto m = std::make_shared<Material>();
    if (ReadColor(v, m->color)) return m;
    if (!v.is_object()) return nullptr;
    // Stricter than the getters: one known key of the wrong type makes the whole material null.
    // Unknown keys are ignored.
    if (v.contains("name")) {
        if (!v["name"].is_string()) return nullptr;
        m->name = v["name"].get<std::string>();
    }
    if (v.contains("color") && !ReadColor(v["color"], m->color)) return nullptr;
    if (v.contains("emission") && !ReadColor(v["emission"], m->emission)) return nullptr;
    if (v.contains("overlay")) {
        if (!v["overlay"].is_boolean()) return nullptr;
        m->overlay = v["overlay"].get<bool>();
    }
    return m;
}

constexpr const char* kMaterialShape =
    "a material ({\"name\": ..., \"color\": [r, g, b, a], \"emission\": [r, g, b], "
    "\"overlay\": true}) or a "
    "colour";

}  // namespace

// There is no root here, but node_ is still valid, so every getter works without a null check.
Fields::Fields() : node_(&EmptyObject()) {}

// node_ is a bare pointer into the document; root_ keeps that document alive for as long as any
// Fields on it exists.
Fields::Fields(std::shared_ptr<const Json> root, const Json* node, std::string where)
    : root_(std::move(root)), node_(node), where_(std::move(where)) {}

Result<Fields> Fields::Parse(std::string_view jsonText, std::string source) {
    Json parsed = Json::parse(jsonText.begin(), jsonText.end(), nullptr, /*allow_exceptions=*/false,
                              /*ignore_comments=*/true);
    if (parsed.is_discarded()) {
        // Parse again with exceptions only to learn where the text is broken.
        std::string detail = "not valid JSON";
        try {
            Json unused = Json::parse(jsonText.begin(), jsonText.end(), nullptr, true, true);
        } catch (const Json::parse_error& e) {
            detail = e.what();
        }
        return Result<Fields>::Error((source.empty() ? std::string("JSON") : source) + ": " +
                                     detail);
    }
    auto root = std::make_shared<const Json>(std::move(parsed));
    // Taken before root is moved from, as root is null afterwards. The document itself does not
    // move, so the pointer stays good.
    const Json* node = root.get();
    return Fields(std::move(root), node, std::move(source));
}

// False on a list or text node as well, so keyed getters there give their fallback. A key whose
// value is null counts as present.
bool Fields::Has(std::string_view key) const {
    return node_->is_object() && node_->contains(key);
}
bool Fields::IsObject() const {
    return node_->is_object();
}
bool Fields::IsArray() const {
    return node_->is_array();
}
bool Fields::IsString() const {
    return node_->is_string();
}

Status RefuseUnlessObject(const Fields& fields, const std::string& label,
                          const Result<std::filesystem::path>& file) {
    if (fields.IsObject()) return Status::Ok();
    // The path is added only if the result holds one: "label (path): the file holds array, not an
    // object; refused".
    const std::string where = file ? " (" + file->string() + ")" : std::string();
    return Status::Error(label + where + ": the file holds " + fields.json().type_name() +
                         ", not an object; refused");
}

void Fields::WarnType(std::string_view key, const char* expected) const {
    Log::Warning(where_ + ": field \"" + std::string(key) + "\" should be " + expected +
                 "; using the default");
}

std::string Fields::GetString(std::string_view key, std::string_view fallback) const {
    // This check must come first here and in the getters below: operator[] on a const JSON object
    // needs the key to exist.
    if (!Has(key)) return std::string(fallback);
    const Json& v = (*node_)[std::string(key)];
    if (v.is_string()) return v.get<std::string>();
    // An explicit null means "not given" and is silent here; the number and boolean getters warn
    // about it.
    if (v.is_null()) return std::string(fallback);
    WarnType(key, "a text");
    return std::string(fallback);
}

double Fields::GetDouble(std::string_view key, double fallback) const {
    if (!Has(key)) return fallback;
    const Json& v = (*node_)[std::string(key)];
    // Whole numbers count too: 3 is read as 3.0.
    if (v.is_number()) return v.get<double>();
    WarnType(key, "a number");
    return fallback;
}

float Fields::GetFloat(std::string_view key, float fallback) const {
    if (!Has(key)) return fallback;
    // If the type is wrong, GetDouble has already warned and returns the fallback, which passes
    // the next test when finite, so there is no second warning. The range is tested before the
    // cast, since casting a double beyond float's range is undefined.
    const double v = GetDouble(key, fallback);
    if (FitsFloat(v)) return static_cast<float>(v);
    WarnType(key, "a number within the range of a float");
    return fallback;
}

int Fields::GetInt(std::string_view key, int fallback) const {
    if (!Has(key)) return fallback;
    const Json& v = (*node_)[std::string(key)];
    // A number written with a fraction part is not an integer to the parser, so even 3.0 is
    // refused.
    if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        // 3000000000 is over the limit of 2147483647, so it gives the fallback, not a wrapped
        // value.
        if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<int>(n);
    }
    WarnType(key, "a whole number");
    return fallback;
}

bool Fields::GetBool(std::string_view key, bool fallback) const {
    if (!Has(key)) return fallback;
    const Json& v = (*node_)[std::string(key)];
    if (v.is_boolean()) return v.get<bool>();
    WarnType(key, "true or false");
    return fallback;
}

Vector3 Fields::GetVector3(std::string_view key, Vector3 fallback) const {
    if (!Has(key)) return fallback;
    const Json& v = (*node_)[std::string(key)];
    // All or nothing: one bad component gives the whole fallback. The size is tested before the
    // elements are indexed.
    if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number() &&
        FitsFloat(v[0].get<double>()) && FitsFloat(v[1].get<double>()) &&
        FitsFloat(v[2].get<double>())) {
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
    WarnType(key, "a list of three numbers within the range of a float");
    return fallback;
}

std::vector<std::string> Fields::GetStringList(std::string_view key) const {
    std::vector<std::string> out;
    if (!Has(key)) return out;
    const Json& v = (*node_)[std::string(key)];
    if (!v.is_array()) {
        WarnType(key, "a list of texts");
        return out;
    }
    for (const Json& e : v) {
        if (e.is_string()) {
            out.push_back(e.get<std::string>());
        } else {
            // Each entry that is no text is warned about and skipped, so positions in the result
            // can differ from those in the file.
            WarnType(key, "a list of texts");
        }
    }
    return out;
}

Color Fields::GetColor(std::string_view key, Color fallback) const {
    if (!Has(key)) return fallback;
    Color c;
    if (ReadColor((*node_)[std::string(key)], c)) return c;
    WarnType(key, "a list of three or four numbers");
    return fallback;
}

MaterialPtr Fields::GetMaterial(std::string_view key, MaterialPtr fallback) const {
    if (!Has(key)) return fallback;
    // Every read makes a new Material, so two fields with equal contents do not share one; the
    // fallback is handed back as the same pointer.
    if (MaterialPtr m = ReadMaterial((*node_)[std::string(key)])) return m;
    WarnType(key, kMaterialShape);
    return fallback;
}

std::vector<MaterialPtr> Fields::GetMaterialList(std::string_view key) const {
    std::vector<MaterialPtr> out;
    if (!Has(key)) return out;
    const Json& v = (*node_)[std::string(key)];
    if (!v.is_array()) {
        WarnType(key, "a list of materials");
        return out;
    }
    for (size_t i = 0; i < v.size(); ++i) {
        // A bad entry is left out, not replaced by null, so later materials move up one place.
        if (MaterialPtr m = ReadMaterial(v[i])) {
            out.push_back(std::move(m));
        } else {
            Log::Warning(where_ + ": entry " + std::to_string(i) + " of field \"" +
                         std::string(key) + "\" should be " + kMaterialShape + "; left out");
        }
    }
    return out;
}

MaterialPtr Fields::AsMaterial() const {
    // Null when the node has no material's shape; no warning is logged, so the caller must test
    // for it.
    return ReadMaterial(*node_);
}

Fields Fields::Get(std::string_view key) const {
    // An empty object in place of a missing one lets calls be chained:
    // f.Get("screen").GetInt("width", 1080) gives 1080.
    if (!Has(key)) return Fields();
    const Json& v = (*node_)[std::string(key)];
    // The path grows with each step, such as "phone.json/screen", so that warnings can say where a
    // field is.
    return Fields(root_, &v, where_ + "/" + std::string(key));
}

std::vector<Fields> Fields::GetList(std::string_view key) const {
    std::vector<Fields> out;
    if (!Has(key)) return out;
    const Json& v = (*node_)[std::string(key)];
    if (!v.is_array()) {
        WarnType(key, "a list");
        return out;
    }
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        // Entries of any type are taken, each with a path such as "scene.json/objects[2]"; callers
        // must check what an entry holds.
        out.emplace_back(root_, &v[i],
                         where_ + "/" + std::string(key) + "[" + std::to_string(i) + "]");
    }
    return out;
}

std::vector<std::string> Fields::Keys() const {
    std::vector<std::string> out;
    if (!node_->is_object()) return out;
    // ordered_json keeps insertion order, so the keys come out as they stand in the file, not
    // sorted.
    for (auto it = node_->begin(); it != node_->end(); ++it)
        out.push_back(it.key());
    return out;
}

// Reads the node itself, not a key in it, and gives the fallback without a warning.
std::string Fields::AsString(std::string_view fallback) const {
    return node_->is_string() ? node_->get<std::string>() : std::string(fallback);
}

std::string Fields::ToJson() const {
    return node_->dump();
}

}  // namespace engine
