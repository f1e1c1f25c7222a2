/*
 * Turns paths relative to one root directory into files, text and parsed templates. Exists and
 * ReadText both pass through Resolve, which refuses empty, absolute and ".." paths before the disk
 * is touched. LoadTemplate builds on them and caches each parsed template, keeping ownership and
 * handing out raw pointers.
 */
#include "engine/Resources.h"

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Fields.h"

#ifndef PARKING_ASSETS_DIR
#define PARKING_ASSETS_DIR "assets"
#endif

namespace engine {

namespace fs = std::filesystem;

Resources::Resources(fs::path root) : root_(std::move(root)) {}

Result<fs::path> Resources::Resolve(std::string_view relative) const {
    const fs::path rel(relative);
    // An absolute path must be refused here, because root_ / rel would drop the root and yield rel
    // alone.
    if (relative.empty() || rel.is_absolute()) {
        return Result<fs::path>::Error("resource path must be relative: \"" +
                                       std::string(relative) + "\"");
    }
    for (const auto& part : rel) {
        // Compares whole path parts, so "a..b" passes while "a/../b" is refused even though it
        // stays inside the root.
        if (part == "..") {
            return Result<fs::path>::Error("resource path may not contain \"..\": \"" +
                                           std::string(relative) + "\"");
        }
    }
    return root_ / rel;
}

bool Resources::Exists(std::string_view relative) const {
    auto path = Resolve(relative);
    // With an error code, a failed file query reads as "does not exist" instead of throwing.
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

Result<std::string> Resources::ReadText(std::string_view relative) const {
    auto path = Resolve(relative);
    if (!path) return path.status();
    std::ifstream in(*path, std::ios::binary);
    if (!in) return Result<std::string>::Error("cannot read " + path->string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Result<const TemplateNode*> Resources::LoadTemplate(std::string_view path) {
    // The key is the path without ".json". Only successes are stored, so a failed template is read
    // again on the next call.
    if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
    const std::string file = std::string(path) + ".json";
    if (!Exists(file)) {
        auto resolved = Resolve(file);
        return Result<const TemplateNode*>::Error(
            "template \"" + std::string(path) + "\" not found" +
            (resolved ? " (no file " + resolved->string() + ")" : ": " + resolved.error()));
    }
    auto text = ReadText(file);
    if (!text) return text.status();
    const std::string label = "template \"" + std::string(path) + "\"";
    auto fields = Fields::Parse(*text, label);
    if (!fields) return fields.status();
    if (Status shape = RefuseUnlessObject(*fields, label, Resolve(file)); !shape) return shape;
    auto node = ParseTemplate(*fields);
    if (!node) return node.status();
    auto stored = std::make_unique<TemplateNode>(std::move(node).value());
    // The node lives on the heap, so this pointer stays valid when its owner moves into the map.
    const TemplateNode* raw = stored.get();
    templates_.emplace(std::string(path), std::move(stored));
    return raw;
}

fs::path DefaultAssetsDir() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("PARKING_ASSETS"); env && *env) return fs::path(env);
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Goes up two levels from the executable: /opt/p/bin/game looks in
        // /opt/p/share/parking/assets.
        const fs::path installed = exe.parent_path().parent_path() / "share" / "parking" / "assets";
        if (fs::is_directory(installed, ec)) return installed;
    }
    return fs::path(PARKING_ASSETS_DIR);
}

}  // namespace engine
