/*
 * Turns a car's JSON template, and the templates it names in turn as its base, into the few
 * lengths and the steering angle that level layouts are built from. Each file is checked by name,
 * parsed, and walked as a tree of nodes whose positions add up on the way down. What one template
 * leaves unset is filled from the next in the chain. The merged result is returned only if it has
 * a chassis box, both axles and a usable steering range; otherwise the caller gets an error text.
 */
#include "levelgen/CarShape.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

namespace levelgen {

using Json = nlohmann::json;
using engine::Result;

double CarShape::minTurnRadius() const {
    // Bicycle model: a 2.7 m wheelbase at 35 degrees gives 2.7 / 0.700, about 3.86 m.
    // LoadCarShape's limits on the angle keep the tangent positive and finite.
    return wheelbase() / std::tan(maxSteerDeg * 3.14159265358979323846 / 180.0);
}

namespace {

// A template name is a relative path inside the content folder: letters, digits, '_', '-' and
// single '/' separators, never "..".
bool SafeName(const std::string& name) {
    // Joining a path that starts with '/' would replace assetsDir instead of extending it, and
    // ".." could climb out of it.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '/' || c == '.';
        if (!ok) return false;
    }
    return true;
}

Result<Json> ReadTemplate(const std::filesystem::path& assetsDir, const std::string& name) {
    if (!SafeName(name)) return Result<Json>::Error("car template name \"" + name + "\" refused");
    const std::filesystem::path path = assetsDir / (name + ".json");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<Json>::Error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed text yields a discarded value, so bad syntax and a non-object
    // root end in the same error.
    Json json = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object())
        return Result<Json>::Error(path.string() + " is not a JSON object");
    return json;
}

// The pointer refers into `node`, so it is valid only while that document lives unchanged.
const Json* FindComponent(const Json& node, const char* type) {
    if (!node.contains("components") || !node["components"].is_array()) return nullptr;
    for (const Json& c : node["components"]) {
        if (c.is_object() && c.value("type", "") == type) return &c;
    }
    return nullptr;
}

// Gives three numbers or nothing, so callers replace a malformed vector as a whole, never one
// component.
std::optional<std::array<double, 3>> Vector(const Json& node, const char* key) {
    if (!node.contains(key)) return std::nullopt;
    const Json& v = node[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number()) {
        return std::nullopt;
    }
    return std::array<double, 3>{v[0].get<double>(), v[1].get<double>(), v[2].get<double>()};
}

std::array<double, 3> Position(const Json& node) {
    if (node.contains("transform") && node["transform"].is_object()) {
        if (auto p = Vector(node["transform"], "position")) return *p;
    }
    return {0, 0, 0};
}

// An empty field means the template did not state the value, which is what lets LoadCarShape look
// further down the chain.
struct Found {
    std::optional<double> maxSteerDeg;
    std::optional<CarShape> chassis;  // only the box fields are set
    std::optional<double> frontAxle;
    std::optional<double> rearAxle;
};

// Walks a car object and its children; `offsetZ` is where the node's parent sits along the car.
void Walk(const Json& node, double offsetZ, double offsetX, Found& found) {
    const auto at = Position(node);
    const double z = offsetZ + at[2];
    const double x = offsetX + at[0];
    if (const Json* controller = FindComponent(node, "CarController")) {
        if (controller->contains("maxSteerAngle") && (*controller)["maxSteerAngle"].is_number())
            found.maxSteerDeg = (*controller)["maxSteerAngle"].get<double>();
    }
    if (FindComponent(node, "CarChassis")) {
        if (const Json* box = FindComponent(node, "BoxCollider")) {
            const auto size = Vector(*box, "size").value_or(std::array<double, 3>{1, 1, 1});
            const auto center = Vector(*box, "center").value_or(std::array<double, 3>{0, 0, 0});
            CarShape s;
            // An off-centre box widens the half width, so a footprint symmetric about the car's
            // axis still covers it: 1.8 m wide and 0.1 m off gives 1.0.
            s.halfWidth = size[0] / 2.0 + std::abs(x + center[0]);
            s.front = z + center[2] + size[2] / 2.0;
            s.rear = z + center[2] - size[2] / 2.0;
            found.chassis = s;
        }
    }
    if (const Json* wheel = FindComponent(node, "WheelCollider")) {
        const bool steer = wheel->value("steer", false);
        std::optional<double>& axle = steer ? found.frontAxle : found.rearAxle;
        // Wheels of one axle sit at the same distance; keep the one seen first.
        if (!axle) axle = z;
    }
    if (node.contains("children") && node["children"].is_array()) {
        for (const Json& child : node["children"]) {
            if (child.is_object()) Walk(child, z, x, found);
        }
    }
}

}  // namespace

Result<CarShape> LoadCarShape(const std::filesystem::path& assetsDir, const std::string& name) {
    Found found;
    std::string current = name;
    // The car and the templates it copies, the copy's own fields first (they override).
    for (int depth = 0; depth < 8 && !current.empty(); ++depth) {
        auto json = ReadTemplate(assetsDir, current);
        if (!json) return json.status();
        // A fresh result per template is needed because Walk overwrites the steering angle and
        // chassis it finds; sharing `found` would let a base template replace the copy's values.
        Found here;
        Walk(*json, 0.0, 0.0, here);
        if (!found.maxSteerDeg) found.maxSteerDeg = here.maxSteerDeg;
        if (!found.chassis) found.chassis = here.chassis;
        if (!found.frontAxle) found.frontAxle = here.frontAxle;
        if (!found.rearAxle) found.rearAxle = here.rearAxle;
        current = json->value("template", "");
    }
    if (!found.chassis)
        return Result<CarShape>::Error("car \"" + name + "\" has no chassis box (CarChassis)");
    if (!found.frontAxle || !found.rearAxle)
        return Result<CarShape>::Error("car \"" + name + "\" needs steered and fixed wheels");
    CarShape car = *found.chassis;
    car.frontAxle = *found.frontAxle;
    car.rearAxle = *found.rearAxle;
    car.maxSteerDeg = found.maxSteerDeg.value_or(35.0);  // the controller's own default
    // The wheelbase test also rejects a steered axle behind the fixed one, where the difference is
    // negative.
    if (car.wheelbase() <= 0.1 || car.maxSteerDeg <= 1.0 || car.maxSteerDeg >= 80.0)
        return Result<CarShape>::Error("car \"" + name + "\" has no usable steering geometry");
    return car;
}

}  // namespace levelgen
