/*
 * Turns a Level into JSON text and stores it once per folder. WriteLevel builds a tree of Nodes
 * under one root (ground, start marker, bay, obstacles) and the recursive Write prints it. A
 * Component holds fields that are already JSON, so printing just joins strings. Positions, sizes,
 * angles and colours go through FormatNumber, so equal levels give equal text. The folder decides
 * the colours alone, and WriteLevelFiles, the part that touches the disk, stops at the first
 * failure.
 */
#include "levelgen/LevelWriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>
#include <vector>

namespace levelgen {

namespace {

using Rgb = std::array<double, 3>;

// The colours that differ between the folders, as red, green and blue from 0 to 1. kV1 and kV2
// fill it by position, so a new or moved field must be matched in both.
struct Palette {
    Rgb ground;
    Rgb crate;
    Rgb wall;
    Rgb kerb;
    // Indexed by an obstacle's paint modulo the size: paint 7 gives 7 % 6 = 1, the second colour.
    // Changing the size recolours existing cars.
    std::array<Rgb, 6> paints;
};

// The colours shared by both folders, as in the hand-made levels.
constexpr Rgb kBayFloor{0.3, 0.42, 0.62};
constexpr Rgb kBorder{0.98, 0.82, 0.1};
constexpr Rgb kBarrier{0.85, 0.85, 0.82};
constexpr Rgb kCone{1, 0.45, 0.05};
constexpr Rgb kPost{0.95, 0.95, 0.2};
constexpr Rgb kGlass{0.12, 0.16, 0.2};

constexpr Palette kV1{{0.36, 0.38, 0.4},
                      {0.9, 0.5, 0.12},
                      {0.72, 0.72, 0.7},
                      {0.85, 0.85, 0.82},
                      {{{0.75, 0.12, 0.1},
                        {0.15, 0.3, 0.7},
                        {0.88, 0.88, 0.86},
                        {0.16, 0.16, 0.18},
                        {0.12, 0.45, 0.25},
                        {0.92, 0.72, 0.12}}}};
constexpr Palette kV2{{0.3, 0.42, 0.3},
                      {0.2, 0.45, 0.85},
                      {0.62, 0.38, 0.3},
                      {0.75, 0.75, 0.72},
                      {{{0.1, 0.55, 0.6},
                        {0.9, 0.45, 0.1},
                        {0.45, 0.25, 0.6},
                        {0.7, 0.72, 0.75},
                        {0.85, 0.45, 0.6},
                        {0.45, 0.5, 0.2}}}};

// A component: its fields in order, each already written as JSON.
class Component {
  public:
    // The type goes in first, so it leads the printed component; the other fields follow in the
    // order of the calls.
    explicit Component(const char* type) { Text("type", type); }
    // The value is put between quotes as it stands, without escaping, so pass plain words, as the
    // callers here do.
    Component& Text(const char* key, const std::string& value) {
        return Raw(key, "\"" + value + "\"");
    }
    Component& Flag(const char* key, bool value) { return Raw(key, value ? "true" : "false"); }
    Component& Number(const char* key, double value) { return Raw(key, FormatNumber(value)); }
    Component& Vector(const char* key, double x, double y, double z) {
        return Raw(key,
                   "[" + FormatNumber(x) + ", " + FormatNumber(y) + ", " + FormatNumber(z) + "]");
    }
    // Writes a list with one material in it, since the field is an array in the format.
    Component& Material(const char* name, const Rgb& c) {
        return Raw("materials", "[{\"name\": \"" + std::string(name) + "\", \"color\": [" +
                                    FormatNumber(c[0]) + ", " + FormatNumber(c[1]) + ", " +
                                    FormatNumber(c[2]) + "]}]");
    }
    // Joins the fields on one line, with the separator before each but the first: {"type":
    // "BoxCollider", "size": [3, 1, 5]}.
    [[nodiscard]] std::string Json() const {
        std::string out = "{";
        for (size_t i = 0; i < fields_.size(); ++i)
            out += (i ? ", " : "") + fields_[i];
        return out + "}";
    }

  private:
    // Returns the component itself so that calls can be chained. The chain often starts from a
    // temporary, which push_back copies before the expression ends; do not keep the reference
    // longer than that.
    Component& Raw(const char* key, const std::string& json) {
        fields_.push_back("\"" + std::string(key) + "\": " + json);
        return *this;
    }
    std::vector<std::string> fields_;
};

// One object of the file. The rotation is printed inside the transform, so hasRotation has no
// effect unless hasTransform is set too.
struct Node {
    std::string name;
    bool hasTransform = false;
    std::array<double, 3> position{};
    double yawDeg = 0.0;
    bool hasRotation = false;
    std::vector<Component> components;
    std::vector<Node> children;
};

// Appends one object, indented by `depth` spaces, with its children two deeper. The name always
// comes first, so each optional block can open with its own comma. No newline follows the closing
// brace, which lets the parent put a comma there.
void Write(std::string& out, const Node& n, int depth) {
    const std::string pad(static_cast<size_t>(depth), ' ');
    out += pad + "{\n" + pad + " \"name\": \"" + n.name + "\"";
    if (n.hasTransform) {
        out += ",\n" + pad + " \"transform\": {\"position\": [" + FormatNumber(n.position[0]) +
               ", " + FormatNumber(n.position[1]) + ", " + FormatNumber(n.position[2]) + "]";
        // Two decimals match the rounding in YawDegrees; the other two angles stay 0 because
        // objects turn about the vertical alone.
        if (n.hasRotation) out += ", \"rotation\": [0, " + FormatNumber(n.yawDeg, 2) + ", 0]";
        out += "}";
    }
    if (!n.components.empty()) {
        out += ",\n" + pad + " \"components\": [\n";
        for (size_t i = 0; i < n.components.size(); ++i)
            out +=
                pad + "  " + n.components[i].Json() + (i + 1 < n.components.size() ? ",\n" : "\n");
        out += pad + " ]";
    }
    if (!n.children.empty()) {
        out += ",\n" + pad + " \"children\": [\n";
        for (size_t i = 0; i < n.children.size(); ++i) {
            Write(out, n.children[i], depth + 2);
            out += i + 1 < n.children.size() ? ",\n" : "\n";
        }
        out += pad + " ]";
    }
    out += "\n" + pad + "}";
}

// Degrees in [0, 360), to a hundredth.
double YawDegrees(double radians) {
    // Rounded before wrapping, so that 359.999 becomes 360 and then 0. A negative angle is moved
    // up a full turn: -90 gives 270.
    double d = std::round(radians * 180.0 / kPi * 100.0) / 100.0;
    d = std::fmod(d, 360.0);
    if (d < 0.0) d += 360.0;
    // Keeps out a value that two decimals would print as 360.
    if (d >= 359.995) d = 0.0;
    return d;
}

// A node with a place and a heading. The ground plane's second coordinate, at.y, becomes the
// file's z, while `y` is the height.
Node Placed(const std::string& name, Vec2 at, double y, double yaw) {
    Node n;
    n.name = name;
    n.hasTransform = true;
    n.position = {at.x, y, at.y};
    n.hasRotation = true;
    n.yawDeg = YawDegrees(yaw);
    return n;
}

Node Terrain(const Palette& p) {
    Node n;
    n.name = "Terrain";
    // The collider is 1 m thick with its centre at -0.5, which puts its top at height 0. It
    // reaches 60 m from the origin each way; the drawn plane reaches 200 m.
    n.components.push_back(
        Component("BoxCollider").Vector("center", 0, -0.5, 0).Vector("size", 120, 1, 120));
    n.components.push_back(Component("MeshRenderer")
                               .Text("mesh", "Plane")
                               .Vector("size", 400, 0, 400)
                               .Material("Ground", p.ground));
    return n;
}

// The bay's floor, trigger and borders are laid out in the bay's own axes, width along x and
// length along z. The borders are children, so they rely on this node's transform for their place
// and yaw.
Node Finish(const Bay& bay) {
    Node n = Placed("Area_Finish", bay.pose.position, 0.0, bay.pose.yaw);
    const double w = bay.width;
    const double l = bay.length;
    // Centred 1 m up and 2 m tall, the trigger reaches from the ground to 2 m.
    n.components.push_back(Component("BoxCollider")
                               .Flag("isTrigger", true)
                               .Vector("center", 0, 1, 0)
                               .Vector("size", w, 2, l));
    // Raised 5 mm so that the floor does not lie in the same plane as the ground; the borders rise
    // to 0.04 m and stay visible above it.
    n.components.push_back(Component("MeshRenderer")
                               .Text("mesh", "Plane")
                               .Vector("center", 0, 0.005, 0)
                               .Vector("size", w, 0, l)
                               .Material("BayFloor", kBayFloor));
    // The borders: the two long sides, then the far and the near end.
    const double border = 0.18;
    // Each entry is x, z, size along x, size along z. The strips are centred on the bay's edges
    // and are one strip width longer than the edge, which fills the corners: with l = 5.5 a long
    // side is 5.68 m and ends at 2.84, as does the outer edge of the end strip, 2.75 + 0.09.
    const std::array<std::array<double, 4>, 4> sides{{{-w / 2, 0, border, l + border},
                                                      {w / 2, 0, border, l + border},
                                                      {0, l / 2, w + border, border},
                                                      {0, -l / 2, w + border, border}}};
    for (size_t i = 0; i < sides.size(); ++i) {
        Node b;
        b.name = "Area_Finish_Model_" + std::to_string(i + 1);
        b.hasTransform = true;
        b.position = {sides[i][0], 0.02, sides[i][1]};
        b.components.push_back(Component("MeshRenderer")
                                   .Vector("size", sides[i][2], 0.04, sides[i][3])
                                   .Material("Border", kBorder));
        n.children.push_back(std::move(b));
    }
    return n;
}

// Builds vehicles with their origin on the ground and the other kinds with their origin at half
// height, so the two branches need different collider centres. The footprint stores half sizes,
// hence the doubling.
Node ObstacleNode(const Obstacle& o, const std::string& name, const Palette& p) {
    const double w = 2.0 * o.footprint.halfWidth;
    const double l = 2.0 * o.footprint.halfLength;
    const double h = o.height;
    if (o.kind == ObstacleKind::ParkedCar || o.kind == ObstacleKind::Van) {
        // Standing on the ground: a collider over the whole body, a painted body and a cabin.
        const bool van = o.kind == ObstacleKind::Van;
        Node n = Placed(name, o.footprint.center, 0.0, o.footprint.yaw);
        const Rgb& paint = p.paints[static_cast<size_t>(o.paint) % p.paints.size()];
        const double body = van ? 1.3 : 0.8;
        n.components.push_back(
            Component("BoxCollider").Vector("center", 0, h / 2, 0).Vector("size", w, h, l));
        // The body hangs 0.15 m above the ground: a car's spans 0.15 to 0.95 m, a van's 0.15 to
        // 1.45 m.
        n.components.push_back(Component("MeshRenderer")
                                   .Vector("center", 0, 0.15 + body / 2, 0)
                                   .Vector("size", w, body, l)
                                   .Material("Paint", paint));
        Node cabin;
        cabin.name = "Cabin";
        // The cabin takes the height that is left. A car 1.5 m high gets 1.5 - 0.15 - 0.8 = 0.55
        // m, centred at 1.225 m, so the roof ends exactly at h. The height must exceed 0.95 m for
        // a car and 1.45 m for a van.
        const double top = h - 0.15 - body;
        cabin.components.push_back(Component("MeshRenderer")
                                       .Text("mesh", "TaperedBox")
                                       .Vector("center", 0, 0.15 + body + top / 2, van ? 0.3 : -0.2)
                                       .Vector("size", w - 0.16, top, l * (van ? 0.7 : 0.55))
                                       .Number("taper", van ? 0.9 : 0.78)
                                       .Material("Glass", kGlass));
        n.children.push_back(std::move(cabin));
        return n;
    }
    // A box standing on the ground, its centre half its height up, as the hand-made obstacles.
    Node n = Placed(name, o.footprint.center, h / 2, o.footprint.yaw);
    // No centre is given, because the node itself already stands at half height.
    n.components.push_back(Component("BoxCollider").Vector("size", w, h, l));
    Component look("MeshRenderer");
    switch (o.kind) {
        case ObstacleKind::Cone:
            // The taper changes the drawn shape alone; the collider stays the full box that the
            // clearances are measured against.
            look.Text("mesh", "TaperedBox").Vector("size", w, h, l).Number("taper", 0.3);
            look.Material("Cone", kCone);
            break;
        case ObstacleKind::Post:
            look.Text("mesh", "Cylinder").Vector("size", w, h, l).Material("Post", kPost);
            break;
        case ObstacleKind::Crate:
            look.Vector("size", w, h, l).Material("Crate", p.crate);
            break;
        case ObstacleKind::Barrier:
            look.Vector("size", w, h, l).Material("Barrier", kBarrier);
            break;
        case ObstacleKind::Kerb:
            look.Vector("size", w, h, l).Material("Kerb", p.kerb);
            break;
        // Vehicles have returned above, so this takes the remaining kinds that have no case of
        // their own.
        default:
            look.Vector("size", w, h, l).Material("Wall", p.wall);
            break;
    }
    n.components.push_back(std::move(look));
    return n;
}

}  // namespace

const char* FolderName(Folder folder) noexcept {
    return folder == Folder::V1 ? "levelsv1" : "levelsv2";
}

// Rounds, prints with a fixed count of decimals, then trims: 2.1 becomes "2.100" and then "2.1",
// and 12 becomes "12.000" and then "12". std::to_chars ignores the locale, so the decimal mark is
// a point on every machine.
std::string FormatNumber(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    double v = std::round(value * scale) / scale;
    if (v == 0.0) v = 0.0;  // no "-0"
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // Zeros are trimmed only behind a decimal point; without this test 100 printed with no
    // decimals would shrink to "1".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

// The order of the children here is the order in the file, so changing it changes the text of
// every level.
std::string WriteLevel(const Level& level, Folder folder) {
    const Palette& palette = folder == Folder::V1 ? kV1 : kV2;
    Node root;
    root.name = "Level_" + std::to_string(level.number);
    root.children.push_back(Terrain(palette));
    root.children.push_back(Placed("Player_Position", level.start.position, 0.0, level.start.yaw));
    root.children.push_back(Finish(level.bay));
    // Names are made for the whole level at once and matched by index. The self check names
    // obstacles through the same function, so its messages point at the objects in the file.
    const std::vector<std::string> names = ObstacleNames(level);
    for (size_t i = 0; i < level.obstacles.size(); ++i)
        root.children.push_back(ObstacleNode(level.obstacles[i], names[i], palette));
    std::string out;
    Write(out, root, 0);
    return out + "\n";
}

// Missing folders are created and existing files replaced. The folders are written in turn, so
// after an error in the second the first already holds the new level.
engine::Status WriteLevelFiles(const Level& level, const std::filesystem::path& assetsDir) {
    for (const Folder folder : {Folder::V1, Folder::V2}) {
        const std::filesystem::path dir = assetsDir / FolderName(folder);
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        if (error)
            return engine::Status::Error("cannot make " + dir.string() + ": " + error.message());
        const std::filesystem::path file =
            dir / ("Level_" + std::to_string(level.number) + ".json");
        // Binary mode keeps line ends as a single "\n" on every platform, so the files come out
        // the same byte for byte.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << WriteLevel(level, folder);
        // Closed before the test, because closing flushes the buffer and may be where a full disk
        // shows up. A failed open also leaves the stream in error, so one test covers both.
        out.close();
        if (!out) return engine::Status::Error("cannot write " + file.string());
    }
    return engine::Status::Ok();
}

}  // namespace levelgen
