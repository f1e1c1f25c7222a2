/*
 * Turns JSON into a tree of TemplateNode and back. ParseTemplate hands the document to ParseNode,
 * which checks shapes, recurses through "children" and stops at the first error, with the place in
 * its message. Component fields are kept unread as Fields, since only the component itself knows
 * them; World loads them once the objects exist. WriteTemplate walks the tree the other way
 * through WriteNode.
 */
#include "engine/Template.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace engine {

using Json = nlohmann::ordered_json;

namespace {

// A missing key gives the fallback, while a key with the wrong shape is an error, so a mistyped
// vector is not silently replaced.
Result<Vector3> ReadVector(const Json& node, const char* key, Vector3 fallback,
                           const std::string& where) {
    if (!node.contains(key)) return fallback;
    const Json& v = node[key];
    // JSON numbers are read as doubles, so 1e300 is finite yet too large for a float; the range
    // test refuses it before the narrowing below.
    const auto isFloat = [](const Json& n) {
        return n.is_number() && std::isfinite(n.get<double>()) &&
               std::fabs(n.get<double>()) <= std::numeric_limits<float>::max();
    };
    if (!v.is_array() || v.size() != 3 || !isFloat(v[0]) || !isFloat(v[1]) || !isFloat(v[2])) {
        return Result<Vector3>::Error(where + ": \"" + key + "\" must be a list of three numbers");
    }
    return Vector3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

Result<TemplateNode> ParseNode(const Fields& fields, int depth) {
    const Json& json = fields.json();
    const std::string& where = fields.where();
    // Bounds the recursion, so deeply nested input gives an error instead of exhausting the stack.
    // The root is depth 0, and a node at depth 65 is refused.
    if (depth > 64) return Result<TemplateNode>::Error(where + ": objects nested too deep");
    if (!json.is_object())
        return Result<TemplateNode>::Error(where + ": an object must be a JSON object");

    TemplateNode node;
    if (json.contains("name")) {
        if (!json["name"].is_string())
            return Result<TemplateNode>::Error(where + ": \"name\" must be a text");
        node.name = json["name"].get<std::string>();
    }
    if (json.contains("active")) {
        if (!json["active"].is_boolean()) {
            return Result<TemplateNode>::Error(where + ": \"active\" must be true or false");
        }
        node.active = json["active"].get<bool>();
    }
    if (json.contains("template")) {
        if (!json["template"].is_string()) {
            return Result<TemplateNode>::Error(where + ": \"template\" must be a text");
        }
        node.templateRef = json["template"].get<std::string>();
    }
    if (json.contains("transform")) {
        const Json& t = json["transform"];
        if (!t.is_object())
            return Result<TemplateNode>::Error(where + ": \"transform\" must be an object");
        // Set as soon as the object is present, even if it is empty. World::Build then applies all
        // three vectors, so a node that refers to a template and gives only "position" also resets
        // rotation to zero and scale to one.
        node.hasTransform = true;
        const std::string tw = where + "/transform";
        auto position = ReadVector(t, "position", {}, tw);
        // A Result that tests false carries its error in status(), which converts to this
        // function's own Result type.
        if (!position) return position.status();
        auto rotation = ReadVector(t, "rotation", {}, tw);
        if (!rotation) return rotation.status();
        auto scale = ReadVector(t, "scale", Vector3::one(), tw);
        if (!scale) return scale.status();
        node.position = *position;
        node.rotation = *rotation;
        node.scale = *scale;
    }
    for (const Fields& c : fields.GetList("components")) {
        if (!c.IsObject() || !c.Has("type") || !c.json()["type"].is_string()) {
            return Result<TemplateNode>::Error(c.where() + ": a component needs a \"type\" text");
        }
        // The type is copied out for the lookup in the component registry; the whole entry goes
        // along so that Component::Load can read the rest.
        node.components.push_back({c.json()["type"].get<std::string>(), c});
    }
    if (json.contains("components") && !json["components"].is_array()) {
        return Result<TemplateNode>::Error(where + ": \"components\" must be a list");
    }
    if (json.contains("children") && !json["children"].is_array()) {
        return Result<TemplateNode>::Error(where + ": \"children\" must be a list");
    }
    // The depth grows by one per level, and the first bad child ends the parse of the whole tree.
    for (const Fields& c : fields.GetList("children")) {
        auto child = ParseNode(c, depth + 1);
        if (!child) return child.status();
        node.children.push_back(std::move(child).value());
    }
    return node;
}

// Leaves out what carries no information: "active" appears only when false, and empty lists are
// not written. The name is written even when empty.
Json WriteNode(const TemplateNode& node) {
    Json out = Json::object();
    out["name"] = node.name;
    if (!node.active) out["active"] = false;
    if (!node.templateRef.empty()) out["template"] = node.templateRef;
    // A node that refers to a template and has no transform of its own must be written without
    // one, or reading it back would override the referenced template's pose.
    if (node.hasTransform || node.templateRef.empty()) {
        // nlohmann::json reads a list of pairs that each start with a string as an object, and the
        // inner lists of three numbers as arrays, which is the shape ReadVector expects.
        out["transform"] = {{"position", {node.position.x, node.position.y, node.position.z}},
                            {"rotation", {node.rotation.x, node.rotation.y, node.rotation.z}},
                            {"scale", {node.scale.x, node.scale.y, node.scale.z}}};
    }
    if (!node.components.empty()) {
        Json list = Json::array();
        for (const TemplateComponent& c : node.components) {
            Json entry = c.fields.json();
            // Assigning a key to a JSON value that is neither an object nor null throws, so other
            // values are replaced by an empty object first.
            if (!entry.is_object()) entry = Json::object();
            // Set last so that the node's type wins over any "type" already among the fields.
            entry["type"] = c.type;
            list.push_back(std::move(entry));
        }
        out["components"] = std::move(list);
    }
    if (!node.children.empty()) {
        Json list = Json::array();
        for (const TemplateNode& c : node.children)
            list.push_back(WriteNode(c));
        out["children"] = std::move(list);
    }
    return out;
}

}  // namespace

Result<TemplateNode> ParseTemplate(const Fields& fields) {
    return ParseNode(fields, 0);
}

Result<TemplateNode> ParseTemplate(std::string_view jsonText, const std::string& source) {
    auto fields = Fields::Parse(jsonText, source);
    if (!fields) return fields.status();
    return ParseNode(*fields, 0);
}

std::string WriteTemplate(const TemplateNode& node) {
    return WriteNode(node).dump(2) + "\n";
}

}  // namespace engine
