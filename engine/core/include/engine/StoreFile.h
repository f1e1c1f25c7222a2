// StoreFile: what the SQLite stores of the engine and the kits share about their files: which
// failures say nothing about the file itself (so it must not be moved aside for them), and
// moving an unusable file aside for inspection.
//
//     if (!engine::SqliteFailureIsPassing(rc)) {
//         auto moved = engine::MoveStoreFileAside(file);   // file.corrupt-20260102T030405Z
//     }
#pragma once

#include <filesystem>

#include "engine/Result.h"

namespace engine {

/// An SQLite result code of a failure that says nothing about the file: a lock held
/// elsewhere, a full disk, an I/O error, no memory, no permission, an interrupt.
[[nodiscard]] bool SqliteFailureIsPassing(int rc) noexcept;

/// Renames `file` and its -wal and -shm companions to `<file>.corrupt-<UTC stamp>[-n]`; the
/// new name of the file, or why it could not be moved (no file there, the rename failed).
[[nodiscard]] Result<std::filesystem::path> MoveStoreFileAside(const std::filesystem::path& file);

}  // namespace engine
