// carlooks: gives each car template its own body shape from a few numbers a car: a rounded
// bonnet and boot, a rounded roof over the glass of its cabin (the glass below it shows as the
// windows), pillars and mirrors. It reads the car's body and cabin from its template and writes
// the parts, shapes alone (MeshRenderers, no colliders), as the template <car>_Look.json beside
// it, which the car's "Body" takes as its child "Look": the car's colliders, mass and handling
// stay as they are.
//   build/default/tools/carlooks/carlooks assets
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using json = nlohmann::ordered_json;

struct CarLook {
    const char* file;  // under assets/cars
    float bonnetRise;  // metres the bonnet's dome rises over the body
    float bootRise;    // the same behind the cabin (0: none)
    float roofRise;    // the roof's dome over the cabin's top
    bool pillars;      // a pillar between the front and rear side windows
};

constexpr CarLook kLooks[] = {
    {"sedan/Car_1.json", 0.07f, 0.06f, 0.08f, true},
    {"hatchback/Car_2.json", 0.08f, 0.0f, 0.1f, false},
    {"coupe/Car_3.json", 0.06f, 0.05f, 0.06f, false},
    {"suv/Car_4.json", 0.06f, 0.0f, 0.05f, true},
    {"pickup/Car_5.json", 0.09f, 0.0f, 0.07f, false},
    {"van/Car_6.json", 0.05f, 0.0f, 0.07f, true},
};

struct Box {
    float cx = 0, cy = 0, cz = 0, w = 0, h = 0, l = 0, taper = 1;
    float top() const { return cy + h / 2; }
    float front() const { return cz + l / 2; }
    float back() const { return cz - l / 2; }
};

json* Child(json& parent, const std::string& name) {
    for (json& c : parent["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

bool ReadBox(const json* object, Box& out, json* material = nullptr) {
    if (!object) return false;
    for (const json& c : (*object)["components"]) {
        if (c.value("type", "") != "MeshRenderer") continue;
        out.w = c["size"][0], out.h = c["size"][1], out.l = c["size"][2];
        out.cx = c["center"][0], out.cy = c["center"][1], out.cz = c["center"][2];
        out.taper = c.value("taper", 1.0f);
        if (material) *material = c["materials"][0];
        return true;
    }
    return false;
}

// Millimetres are enough, and keep the files readable.
double Mm(float metres) {
    return std::round(static_cast<double>(metres) * 1000.0) / 1000.0;
}

json Part(const std::string& name, const char* mesh, float x, float y, float z, float w, float h,
          float l, const json& material, float taper = 1.0f) {
    json renderer = {{"type", "MeshRenderer"},
                     {"mesh", mesh},
                     {"center", {Mm(x), Mm(y), Mm(z)}},
                     {"size", {Mm(w), Mm(h), Mm(l)}}};
    if (taper < 1.0f) renderer["taper"] = Mm(taper);
    renderer["materials"] = {material};
    return {{"name", "Look_" + name}, {"components", {renderer}}};
}

// The parts of one car, from its body box, its cabin (or, without one, its windows' box) and
// its look's numbers.
std::vector<json> Parts(const CarLook& look, const Box& body, const Box& cabin, const json& paint) {
    std::vector<json> parts;
    const float cabinFront = cabin.front(), cabinBack = cabin.back();
    if (look.bonnetRise > 0 && body.front() - cabinFront > 0.3f) {
        const float length = body.front() - cabinFront;
        parts.push_back(Part("Bonnet", "Sphere", 0, body.top(), cabinFront + length / 2,
                             body.w * 0.94f, 2 * look.bonnetRise, length * 1.02f, paint));
    }
    if (look.bootRise > 0 && cabinBack - body.back() > 0.3f) {
        const float length = cabinBack - body.back();
        parts.push_back(Part("Boot", "Sphere", 0, body.top(), body.back() + length / 2,
                             body.w * 0.94f, 2 * look.bootRise, length * 1.02f, paint));
    }
    const float roofW = cabin.w * cabin.taper, roofL = cabin.l * cabin.taper;
    parts.push_back(Part("Roof", "Sphere", 0, cabin.top() + 0.012f, cabin.cz, roofW * 1.02f,
                         2 * look.roofRise, roofL * 1.02f, paint));
    // The panel stands a centimetre proud of the glass and below the dome's rim, so no two
    // faces share a plane.
    parts.push_back(Part("RoofPanel", "Box", 0, cabin.top() - 0.02f, cabin.cz, roofW * 1.01f, 0.06f,
                         roofL * 1.01f, paint));
    if (look.pillars) {  // leaning in with the cabin's sides
        parts.push_back(Part("Pillar", "TaperedBox", 0, cabin.cy, cabin.cz, cabin.w * 1.02f,
                             cabin.h * 0.98f, 0.12f, paint, cabin.taper));
    }
    for (const float side : {-1.0f, 1.0f}) {
        parts.push_back(Part(side < 0 ? "Mirror_L" : "Mirror_R", "Box", side * (body.w / 2 + 0.06f),
                             body.top() + 0.1f, cabinFront - 0.12f, 0.14f, 0.1f, 0.16f, paint));
    }
    return parts;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: carlooks ASSETS\n");
        return 2;
    }
    const std::filesystem::path cars = std::filesystem::path(argv[1]) / "cars";
    for (const CarLook& look : kLooks) {
        std::filesystem::path file = cars / look.file;
        std::ifstream in(file);
        json car = json::parse(in, nullptr, false);
        json* body = car.is_object() ? Child(car, "Body") : nullptr;
        Box paintBox, cabin;
        json paint;
        if (!body || !ReadBox(Child(*body, "Paint"), paintBox, &paint) ||
            !(ReadBox(Child(*body, "Cabin"), cabin) || ReadBox(Child(*body, "Windows"), cabin))) {
            std::fprintf(stderr, "carlooks: %s has no Body with Paint and Cabin or Windows\n",
                         file.c_str());
            return 1;
        }
        json parts = json::array();
        for (json& part : Parts(look, paintBox, cabin, paint))
            parts.push_back(std::move(part));
        std::filesystem::path out = file;
        out.replace_filename(file.stem().string() + "_Look.json");
        std::ofstream(out) << json{{"name", "Look"}, {"children", std::move(parts)}}.dump(1)
                           << '\n';
        file = out;
        std::printf("%s\n", file.c_str());
    }
    return 0;
}
