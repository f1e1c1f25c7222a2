// LevelWriter: a level as the template file the game loads (assets/<folder>/Level_N.json), in
// the object format of the hand-made levels: the ground "Terrain", the start marker
// "Player_Position", the trigger "Area_Finish" with its four borders "Area_Finish_Model_1" to
// "_4", then the obstacles, each a BoxCollider with a MeshRenderer.
//
// The text is stable and small for review: one object per block, each component on one line,
// numbers to the millimetre without trailing zeros. The two folders share their layouts and
// differ in colours, as the hand-made levels do.
#pragma once

#include <filesystem>
#include <string>

#include "engine/Result.h"
#include "levelgen/Level.h"

namespace levelgen {

/// The look of one level folder.
enum class Folder { V1, V2 };
/// "levelsv1" or "levelsv2".
[[nodiscard]] const char* FolderName(Folder folder) noexcept;

[[nodiscard]] std::string WriteLevel(const Level& level, Folder folder);
/// Writes <assetsDir>/levelsv1/Level_N.json and <assetsDir>/levelsv2/Level_N.json.
[[nodiscard]] engine::Status WriteLevelFiles(const Level& level,
                                             const std::filesystem::path& assetsDir);

/// `value` with at most `decimals` decimals, trailing zeros dropped ("0.6", "12", "-3.25").
[[nodiscard]] std::string FormatNumber(double value, int decimals = 3);

}  // namespace levelgen
