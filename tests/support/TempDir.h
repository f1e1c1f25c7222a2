// TempDir: a fresh folder under the system's temporary directory, removed with everything in it
// when the object goes.
#pragma once

#include <filesystem>

namespace testing_support {

class TempDir {
  public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    /// Writes `text` to the file `relative` under this folder, creating folders on the way.
    std::filesystem::path Write(const std::filesystem::path& relative,
                                const std::string& text) const;

  private:
    std::filesystem::path path_;
};

}  // namespace testing_support
