// Resources: the game's content folder. Paths are relative, '/'-separated and without ".."
// ("levelsv2/Level_0"); templates are the JSON files of that name and are parsed once.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Result.h"
#include "engine/Template.h"

namespace engine {

class Resources {
  public:
    explicit Resources(std::filesystem::path root);

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }
    /// The file behind a relative path, or an error for a path that would leave the folder.
    [[nodiscard]] Result<std::filesystem::path> Resolve(std::string_view relative) const;
    [[nodiscard]] bool Exists(std::string_view relative) const;
    [[nodiscard]] Result<std::string> ReadText(std::string_view relative) const;
    /// The template "path" + ".json", parsed on first use and kept.
    [[nodiscard]] Result<const TemplateNode*> LoadTemplate(std::string_view path);

  private:
    std::filesystem::path root_;
    std::map<std::string, std::unique_ptr<TemplateNode>, std::less<>> templates_;
};

/// The content folder a program uses when none is given: $PARKING_ASSETS, else the folder
/// installed beside the executable (../share/parking/assets), else the source tree's.
[[nodiscard]] std::filesystem::path DefaultAssetsDir();

}  // namespace engine
