#include "engine/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <ctime>
#include <functional>
#include <limits>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/StoreFile.h"

namespace engine {

namespace {

// WAL with synchronous=NORMAL: a commit is in the write-ahead log (in the operating system's
// hands) when the call returns, so a killed process loses nothing it was told was written. A
// power cut may lose the last commits, never the file's consistency; FULL would also keep those
// at the price of an fsync per write, too dear for the start-up that stores a whole remote
// configuration one key at a time.
constexpr const char* kSetup =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) "
    "STRICT, WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS once_records (id TEXT PRIMARY KEY NOT NULL) STRICT, WITHOUT ROWID;";
constexpr const char* kRecordOnce = "INSERT INTO once_records (id) VALUES (?1)";
constexpr const char* kSelectOnce = "SELECT id FROM once_records";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";

// Another process holding a write lock for a moment is waited for, briefly.
constexpr int kBusyTimeoutMs = 250;

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};

std::string SqliteError(sqlite3* db, const char* what) {
    return std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

// `file` as an SQLite URI opening it read only as a file nobody changes.
std::string ImmutableUri(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec) absolute = file;
    std::string uri = "file://";
    for (const char c : absolute.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            const auto b = static_cast<unsigned char>(c);
            uri += '%';
            uri += kHex[b >> 4];
            uri += kHex[b & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

const char* PrefKindName(PrefKind kind) noexcept {
    switch (kind) {
        case PrefKind::Text:
            return "text";
        case PrefKind::Int:
            return "int";
    }
    return "?";
}

struct PrefsStore::Impl {
    std::filesystem::path file;
    std::filesystem::path movedAside;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* recordOnce = nullptr;
    std::unordered_map<std::string, PrefEntry, KeyHash, std::equal_to<>> values;
    std::unordered_set<std::string, KeyHash, std::equal_to<>> onceRecords;
    // The result code of the last failed statement.
    int lastFailure = SQLITE_OK;

    ~Impl() { Close(); }

    void Close() {
        CloseFile();
        values.clear();
        onceRecords.clear();
    }

    void CloseFile() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(removeAll);
        sqlite3_finalize(recordOnce);
        upsert = remove = removeAll = recordOnce = nullptr;
        sqlite3_close(db);  // null is a no-op
        db = nullptr;
    }

    // Opens `file`, checks it and loads every row. On failure everything is closed again and
    // the error is returned, with `passing` telling a failure that says nothing about the file
    // (a lock held elsewhere, a full disk, an I/O error, no permission) from a bad file. Read
    // only, nothing is made or changed and the file is closed once read.
    Status TryOpen(bool& passing, bool readOnly = false) {
        passing = false;
        int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        std::string name = file.string();
        std::filesystem::path wal = file;
        wal += "-wal";
        std::error_code ec;
        const bool walExists = std::filesystem::exists(wal, ec);
        const bool walEmpty = walExists && std::filesystem::file_size(wal, ec) == 0 && !ec;
        if (readOnly && (!walExists || walEmpty)) {
            // A reader of a store in WAL mode makes the -wal and -shm files when they are
            // missing, and leaves them. Without a -wal every commit is in the file itself, so
            // it is read as one that nobody changes: no lock, nothing made next to it. An empty
            // -wal (what a failed set-up on a full disk leaves) holds no commit either.
            name = ImmutableUri(file);
            flags |= SQLITE_OPEN_URI;
        }
        int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        auto fail = [&](const char* what) {
            passing = SqliteFailureIsPassing(rc);
            Status s = Status::Error(SqliteError(db, what));
            Close();
            return s;
        };
        if (rc != SQLITE_OK) return fail("cannot open");
        if (!readOnly && sqlite3_db_readonly(db, "main") == 1) {
            // SQLite falls back to reading a file it may not write; every write would fail.
            passing = true;
            Close();
            return Status::Error("the file is read-only");
        }
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Until the file is known good, closing must leave its write-ahead log as found (a
        // checkpoint on close would fold it in or delete it), so a bad file is kept whole.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (!readOnly && (rc = sqlite3_exec(db, kSetup, nullptr, nullptr, nullptr)) != SQLITE_OK) {
            return fail("cannot set up");
        }
        sqlite3_stmt* check = nullptr;
        if ((rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr)) != SQLITE_OK) {
            return fail("cannot check");
        }
        rc = sqlite3_step(check);
        std::string verdict;
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            verdict = text ? text : "";
        }
        sqlite3_finalize(check);
        if (verdict != "ok") {
            if (rc != SQLITE_ROW) return fail("cannot check");
            Status s = Status::Error("integrity check failed: " + verdict);
            Close();
            return s;
        }
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (!readOnly &&
            ((rc = sqlite3_prepare_v2(db, kUpsert, -1, &upsert, nullptr)) != SQLITE_OK ||
             (rc = sqlite3_prepare_v2(db, kDelete, -1, &remove, nullptr)) != SQLITE_OK ||
             (rc = sqlite3_prepare_v2(db, kDeleteAll, -1, &removeAll, nullptr)) != SQLITE_OK ||
             (rc = sqlite3_prepare_v2(db, kRecordOnce, -1, &recordOnce, nullptr)) != SQLITE_OK)) {
            return fail("cannot prepare");
        }
        sqlite3_stmt* all = nullptr;
        if ((rc = sqlite3_prepare_v2(db, kSelectAll, -1, &all, nullptr)) != SQLITE_OK) {
            return fail("cannot read");
        }
        while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
            PrefEntry e;
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
            e.key.assign(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(all, 0)));
            if (sqlite3_column_type(all, 1) == SQLITE_INTEGER) {
                e.kind = PrefKind::Int;
                // Integers are written from `int` only; a wider one is someone else's edit.
                const sqlite3_int64 v = sqlite3_column_int64(all, 1);
                e.number = static_cast<int>(std::clamp<sqlite3_int64>(
                    v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
            } else {
                e.kind = PrefKind::Text;
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
                e.text.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(all, 1)));
            }
            std::string mapKey = e.key;
            values.insert_or_assign(std::move(mapKey), std::move(e));
        }
        sqlite3_finalize(all);
        if (rc != SQLITE_DONE) return fail("cannot read");
        // A file from before the records (read only, so not set up) has none.
        if (sqlite3_prepare_v2(db, kSelectOnce, -1, &all, nullptr) == SQLITE_OK) {
            while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
                const auto* id = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
                onceRecords.emplace(id ? id : "",
                                    static_cast<size_t>(sqlite3_column_bytes(all, 0)));
            }
            sqlite3_finalize(all);
            if (rc != SQLITE_DONE) return fail("cannot read");
        } else if (!readOnly) {
            return fail("cannot read");
        }
        if (readOnly) CloseFile();
        return Status::Ok();
    }

    // Renames the file and its companions to `<file>.corrupt-<stamp>[-wal|-shm]`.
    Status MoveAside() {
        auto moved = MoveStoreFileAside(file);
        if (!moved) return moved.status();
        movedAside = std::move(moved).value();
        return Status::Ok();
    }

    Status Run(sqlite3_stmt* statement, const char* what) {
        if (!db) return Status::Ok();
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (rc == SQLITE_DONE) return Status::Ok();
        lastFailure = rc;
        Status s = Status::Error(SqliteError(db, what));
        Log::Error("preference store " + file.string() + ": " + s.error());
        return s;
    }

    // After a failed write: a file that cannot take writes any more (a full disk, a quota, a
    // size limit, a file made read-only) is let go, once, and the run goes on in memory with
    // every value it has read and written; retrying every write would log every one of them.
    // What the file holds stays as its last commit left it.
    Status Settle(Status s) {
        if (s.ok() || !db || !StopsWriting(lastFailure)) return s;
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        Log::Error("preference store " + file.string() +
                   ": the file takes no more writes; keeping changes in memory only for this run");
        CloseFile();
        return s;
    }

    static bool StopsWriting(int rc) {
        switch (rc & 0xff) {
            case SQLITE_FULL:
            case SQLITE_IOERR:
            case SQLITE_READONLY:
            case SQLITE_PERM:
                return true;
            default:
                return false;
        }
    }

    // The in-memory side of a text write.
    void PutText(std::string_view key, std::string_view value) {
        auto it = values.find(key);
        if (it == values.end()) it = values.emplace(std::string(key), PrefEntry{}).first;
        PrefEntry& e = it->second;
        e.key = it->first;
        e.kind = PrefKind::Text;
        e.text.assign(value);
        e.number = 0;
    }

    // The in-memory side of an integer write.
    void PutInt(std::string_view key, int value) {
        auto it = values.find(key);
        if (it == values.end()) it = values.emplace(std::string(key), PrefEntry{}).first;
        PrefEntry& e = it->second;
        e.key = it->first;
        e.kind = PrefKind::Int;
        e.text.clear();
        e.number = value;
    }

    // A statement without results, such as the bounds of a transaction.
    Status Exec(const char* sql, const char* what) {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return Status::Ok();
        lastFailure = rc;
        Status s = Status::Error(SqliteError(db, what));
        Log::Error("preference store " + file.string() + ": " + s.error());
        return s;
    }

    static int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
        return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                                 SQLITE_STATIC);
    }
};

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::make_unique<Impl>()));
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& file) {
    // Under a file-size limit (RLIMIT_FSIZE) a write past it raises SIGXFSZ, which would end
    // the process; ignored, the write fails with EFBIG and the store handles it as it does a
    // full disk.
    static std::once_flag ignoreFileSizeSignal;
    std::call_once(ignoreFileSizeSignal, [] { std::signal(SIGXFSZ, SIG_IGN); });
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    bool passing = false;
    Status first = impl->TryOpen(passing);
    if (!first.ok()) {
        Log::Error("preference store " + file.string() + ": " + first.error());
        Status retry = first;
        if (passing) {
            // No sign of a bad file: it stays where it is, and this run plays on with what it
            // holds, as far as it can be read, keeping new values in memory only.
            bool ignored = false;
            if (impl->TryOpen(ignored, true).ok()) {
                Log::Error("preference store: read " + std::to_string(impl->values.size()) +
                           " saved values; the file is left as it is");
            }
        } else if (Status moved = impl->MoveAside(); !moved.ok()) {
            retry = moved;
        } else {
            Log::Error("preference store: moved the unusable file to " + impl->movedAside.string() +
                       "; starting empty");
            retry = impl->TryOpen(passing);
        }
        if (!retry.ok()) {
            Log::Error("preference store " + file.string() + ": " + retry.error() +
                       "; keeping preferences in memory only for this run");
            impl->file.clear();
        }
    }
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

Result<std::unique_ptr<PrefsStore>> PrefsStore::ReadCopy(const std::filesystem::path& file) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    bool busy = false;
    if (Status s = impl->TryOpen(busy, true); !s.ok()) {
        return Status::Error(file.string() + ": " + s.error());
    }
    impl->file.clear();
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    const PrefEntry* e = Find(key);
    return e && e->kind == PrefKind::Text ? e->text : std::string(fallback);
}

int PrefsStore::GetInt(std::string_view key, int fallback) const {
    const PrefEntry* e = Find(key);
    return e && e->kind == PrefKind::Int ? e->number : fallback;
}

bool PrefsStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

const PrefEntry* PrefsStore::Find(std::string_view key) const {
    const auto it = impl_->values.find(key);
    return it == impl_->values.end() ? nullptr : &it->second;
}

Status PrefsStore::SetString(std::string_view key, std::string_view value) {
    Impl& m = *impl_;
    m.PutText(key, value);
    if (!m.db) return Status::Ok();
    Impl::BindText(m.upsert, 1, key);
    Impl::BindText(m.upsert, 2, value);
    return m.Settle(m.Run(m.upsert, "cannot write"));
}

Status PrefsStore::SetStrings(
    std::span<const std::pair<std::string_view, std::string_view>> entries) {
    Impl& m = *impl_;
    for (const auto& [key, value] : entries)
        m.PutText(key, value);
    if (!m.db || entries.empty()) return Status::Ok();
    Status s = m.Exec("BEGIN IMMEDIATE", "cannot begin a write");
    for (std::size_t i = 0; s.ok() && i < entries.size(); ++i) {
        Impl::BindText(m.upsert, 1, entries[i].first);
        Impl::BindText(m.upsert, 2, entries[i].second);
        s = m.Run(m.upsert, "cannot write");
    }
    if (s.ok()) s = m.Exec("COMMIT", "cannot commit");
    if (!s.ok() && !sqlite3_get_autocommit(m.db))
        sqlite3_exec(m.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return m.Settle(std::move(s));
}

Status PrefsStore::SetInt(std::string_view key, int value) {
    Impl& m = *impl_;
    m.PutInt(key, value);
    if (!m.db) return Status::Ok();
    Impl::BindText(m.upsert, 1, key);
    sqlite3_bind_int(m.upsert, 2, value);
    return m.Settle(m.Run(m.upsert, "cannot write"));
}

Result<bool> PrefsStore::CommitOnce(std::string_view once, std::span<const PrefEntry> entries) {
    Impl& m = *impl_;
    if (m.onceRecords.contains(once)) return false;
    if (!m.db && !m.file.empty()) {
        // A store kept in memory for the run because its file takes no writes: a change made
        // in memory only would be forgotten at the next start, though asked for exactly once.
        Status s = Status::Error("the file takes no writes; " + std::string(once) + " is not made");
        Log::Error("preference store " + m.file.string() + ": " + s.error());
        return s;
    }
    if (m.db) {
        Status s = m.Exec("BEGIN IMMEDIATE", "cannot begin a write");
        if (s.ok()) {
            Impl::BindText(m.recordOnce, 1, once);
            s = m.Run(m.recordOnce, "cannot record");
        }
        for (std::size_t i = 0; s.ok() && i < entries.size(); ++i) {
            const PrefEntry& e = entries[i];
            Impl::BindText(m.upsert, 1, e.key);
            if (e.kind == PrefKind::Int)
                sqlite3_bind_int(m.upsert, 2, e.number);
            else
                Impl::BindText(m.upsert, 2, e.text);
            s = m.Run(m.upsert, "cannot write");
        }
        if (s.ok()) s = m.Exec("COMMIT", "cannot commit");
        if (!s.ok()) {
            if (!sqlite3_get_autocommit(m.db))
                sqlite3_exec(m.db, "ROLLBACK", nullptr, nullptr, nullptr);
            return m.Settle(std::move(s));
        }
    }
    m.onceRecords.emplace(once);
    for (const PrefEntry& e : entries) {
        if (e.kind == PrefKind::Int)
            m.PutInt(e.key, e.number);
        else
            m.PutText(e.key, e.text);
    }
    return true;
}

bool PrefsStore::IsRecorded(std::string_view once) const {
    return impl_->onceRecords.contains(once);
}

Status PrefsStore::DeleteKey(std::string_view key) {
    Impl& m = *impl_;
    const auto it = m.values.find(key);
    if (it == m.values.end()) return Status::Ok();
    m.values.erase(it);
    if (!m.db) return Status::Ok();
    Impl::BindText(m.remove, 1, key);
    return m.Settle(m.Run(m.remove, "cannot delete"));
}

Status PrefsStore::DeleteAll() {
    Impl& m = *impl_;
    m.values.clear();
    return m.db ? m.Settle(m.Run(m.removeAll, "cannot delete all")) : Status::Ok();
}

std::vector<std::string> PrefsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(impl_->values.size());
    for (const auto& [key, entry] : impl_->values)
        keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<PrefEntry> PrefsStore::Snapshot() const {
    std::vector<PrefEntry> entries;
    entries.reserve(impl_->values.size());
    for (const auto& [key, entry] : impl_->values)
        entries.push_back(entry);
    std::sort(entries.begin(), entries.end(),
              [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return entries;
}

std::size_t PrefsStore::size() const {
    return impl_->values.size();
}

const std::filesystem::path& PrefsStore::file() const {
    return impl_->file;
}

bool PrefsStore::persistent() const {
    return impl_->db != nullptr;
}

const std::filesystem::path& PrefsStore::movedAside() const {
    return impl_->movedAside;
}

// The facade.

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
    return Engine::Current().prefs().GetString(key, fallback);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    (void)Engine::Current().prefs().SetString(key, value);  // failures are logged by the store
}

int PlayerPrefs::GetInt(std::string_view key, int fallback) {
    return Engine::Current().prefs().GetInt(key, fallback);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    (void)Engine::Current().prefs().SetInt(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Engine::Current().prefs().HasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    (void)Engine::Current().prefs().DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    (void)Engine::Current().prefs().DeleteAll();
}

}  // namespace engine
