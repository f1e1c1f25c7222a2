// PlayerPrefs: the preference store, where every saved value of the game and the kits lives.
//
// Values are texts or 32-bit integers by key. A `PrefsStore` keeps them in one SQLite file and
// answers reads from an in-memory copy; every write is committed to the file before the call
// returns, so nothing acknowledged is lost when the process dies. Texts and integers are kept
// apart: reading an integer where a text is stored gives the default, and the other way round.
//
//     engine::PlayerPrefs::SetInt("COIN", 500);
//     int coins = engine::PlayerPrefs::GetInt("COIN");            // 500
//     std::string s = engine::PlayerPrefs::GetString("COIN", "-"); // "-": an int is stored
//
// A file that cannot be opened or is corrupt is logged, moved aside as
// `<file>.corrupt-<UTC timestamp>` (with its -wal and -shm) for inspection, and the store starts
// empty. The engine opens `<data folder>/prefs.sqlite`, or keeps the store in memory only when
// it has no data folder. `PlayerPrefs` is the static facade over `Engine::Current().prefs()`.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Result.h"

namespace engine {

/// What a key holds.
enum class PrefKind { Text, Int };

/// "text" or "int", as the dump command prints them.
[[nodiscard]] const char* PrefKindName(PrefKind kind) noexcept;

/// One saved value.
struct PrefEntry {
    std::string key;
    PrefKind kind = PrefKind::Text;
    std::string text;  // when kind is Text
    int number = 0;    // when kind is Int
};

class PrefsStore {
  public:
    /// A store kept in memory only: nothing reaches a disk.
    [[nodiscard]] static std::unique_ptr<PrefsStore> InMemory();
    /// Opens (or creates) the store file at `file`, creating its folder. Never fails: a file that
    /// cannot be used is moved aside and a fresh one started; if even that fails the store is
    /// kept in memory. Every such step is logged.
    [[nodiscard]] static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);
    /// An in-memory copy of the store file at `file`, read without changing, making or moving
    /// anything (for inspection), with the writes of a store still open elsewhere; an error
    /// when it cannot be read. Writes to the copy stay in memory.
    [[nodiscard]] static Result<std::unique_ptr<PrefsStore>> ReadCopy(
        const std::filesystem::path& file);

    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;
    ~PrefsStore();

    /// The text under `key`; `fallback` when the key is absent or holds an integer.
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = "") const;
    /// The integer under `key`; `fallback` when the key is absent or holds a text.
    [[nodiscard]] int GetInt(std::string_view key, int fallback = 0) const;
    [[nodiscard]] bool HasKey(std::string_view key) const;
    /// What `key` holds, if anything; owned by the store, valid until that key is deleted
    /// (`DeleteKey`, `DeleteAll`) or the store goes. A later write to the key changes it in place.
    [[nodiscard]] const PrefEntry* Find(std::string_view key) const;

    // Writes. Each is committed to the file before it returns; on a failed commit the error is
    // logged and returned, and the in-memory value still changes so the running game stays
    // consistent with itself.
    Status SetString(std::string_view key, std::string_view value);
    /// Writes texts in order (a later entry for a key wins) in one commit: the file gets all
    /// of them or, when the commit fails, none. For many keys at once, such as a downloaded
    /// configuration, where a commit per key would cost a disk sync each.
    Status SetStrings(std::span<const std::pair<std::string_view, std::string_view>> entries);
    Status SetInt(std::string_view key, int value);
    /// Makes the writes of `entries` (texts and integers) and the record of `once` in one
    /// commit, unless `once` is recorded already. True when the writes were made now, false when
    /// `once` was recorded before (nothing is written); an error, logged, when the commit
    /// failed: then nothing changed, in memory or in the file. The records live in a table of
    /// their own beside the values, which `DeleteAll` leaves alone. For a change that must
    /// happen exactly once however often it is asked for, such as a paid credit.
    Result<bool> CommitOnce(std::string_view once, std::span<const PrefEntry> entries);
    /// `once` was recorded by `CommitOnce`.
    [[nodiscard]] bool IsRecorded(std::string_view once) const;
    Status DeleteKey(std::string_view key);
    Status DeleteAll();

    /// Every key, sorted.
    [[nodiscard]] std::vector<std::string> Keys() const;
    /// Every entry, sorted by key.
    [[nodiscard]] std::vector<PrefEntry> Snapshot() const;
    [[nodiscard]] std::size_t size() const;

    /// The file behind the store; empty when it lives in memory only.
    [[nodiscard]] const std::filesystem::path& file() const;
    /// Whether writes reach a file.
    [[nodiscard]] bool persistent() const;
    /// Where the unusable file found at opening was moved; empty when the file opened cleanly.
    [[nodiscard]] const std::filesystem::path& movedAside() const;

  private:
    struct Impl;
    explicit PrefsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

/// The running engine's preference store, by static calls. Writes log their failures; `Save`
/// exists for callers that ask for it and does nothing, as every write is already committed.
class PlayerPrefs {
  public:
    [[nodiscard]] static std::string GetString(std::string_view key,
                                               std::string_view fallback = "");
    static void SetString(std::string_view key, std::string_view value);
    [[nodiscard]] static int GetInt(std::string_view key, int fallback = 0);
    static void SetInt(std::string_view key, int value);
    [[nodiscard]] static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save() {}
};

}  // namespace engine
