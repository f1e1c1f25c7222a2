#include "analytics/HitStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "engine/StoreFile.h"

namespace AnalyticsSDK {

namespace {

// WAL with synchronous=NORMAL: a committed row is in the operating system's hands when the
// call returns, so a killed process keeps it; a power cut may lose the last rows, never the
// file's consistency. An fsync per hit would cost more than the hit is worth.
constexpr const char* kSetup =
    "PRAGMA locking_mode=EXCLUSIVE;"
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS hits (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "time INTEGER NOT NULL, payload TEXT NOT NULL) STRICT;";
constexpr const char* kInsert = "INSERT INTO hits (time, payload) VALUES (?1, ?2)";
constexpr const char* kOldest = "SELECT id, time, payload FROM hits ORDER BY id LIMIT ?1";
constexpr const char* kDelete = "DELETE FROM hits WHERE id = ?1";
constexpr const char* kTotals =
    "SELECT count(*), coalesce(sum(length(CAST(payload AS BLOB))), 0) "
    "FROM hits";

const char* Tag() {
    return "analytics: ";
}

}  // namespace

struct HitStore::Impl {
    std::filesystem::path file;
    HitStoreLimits limits;
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* oldest = nullptr;
    sqlite3_stmt* remove = nullptr;
    std::size_t count = 0;
    std::size_t bytes = 0;
    std::size_t evicted = 0;

    ~Impl() { Close(); }

    void Close() {
        sqlite3_finalize(insert);
        sqlite3_finalize(oldest);
        sqlite3_finalize(remove);
        insert = oldest = remove = nullptr;
        sqlite3_close(db);
        db = nullptr;
    }

    // Whether the last failure said nothing about the file, which is then left as it is.
    bool passing = false;

    std::string Error(const char* what) {
        // Besides the engine's list: a file that cannot even be opened is no file to move.
        const int rc = db ? sqlite3_errcode(db) : SQLITE_NOMEM;
        passing = engine::SqliteFailureIsPassing(rc) || (rc & 0xff) == SQLITE_CANTOPEN;
        return std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    }

    // Opens `name` (a path or ":memory:"), checks it and reads its totals; an error text when
    // it cannot be used.
    std::string TryOpen(const std::string& name) {
        passing = false;
        if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            return Error("cannot open");
        sqlite3_busy_timeout(db, 250);
        if (sqlite3_exec(db, kSetup, nullptr, nullptr, nullptr) != SQLITE_OK)
            return Error("cannot set up");
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
            return Error("cannot check");
        std::string verdict;
        if (sqlite3_step(check) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            verdict = text ? text : "";
        }
        sqlite3_finalize(check);
        if (verdict != "ok") return "integrity check failed: " + verdict;
        if (sqlite3_prepare_v2(db, kInsert, -1, &insert, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, kOldest, -1, &oldest, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, kDelete, -1, &remove, nullptr) != SQLITE_OK)
            return Error("cannot prepare");
        sqlite3_stmt* totals = nullptr;
        if (sqlite3_prepare_v2(db, kTotals, -1, &totals, nullptr) != SQLITE_OK)
            return Error("cannot read");
        const bool row = sqlite3_step(totals) == SQLITE_ROW;
        if (row) {
            count = static_cast<std::size_t>(sqlite3_column_int64(totals, 0));
            bytes = static_cast<std::size_t>(sqlite3_column_int64(totals, 1));
        }
        sqlite3_finalize(totals);
        if (!row) return Error("cannot read");
        return {};
    }

    // The file moved aside (with its -wal and -shm) under a name of its own.
    void MoveAside() {
        auto moved = engine::MoveStoreFileAside(file);
        if (!moved) {
            engine::Log::Error(std::string(Tag()) + "the hit store " + file.string() +
                               " cannot be moved aside: " + moved.status().error());
            return;
        }
        engine::Log::Error(std::string(Tag()) + "the hit store " + file.string() +
                           " was moved aside as " + moved.value().string() +
                           "; a fresh one is started");
    }

    bool DeleteRow(std::int64_t id, std::size_t rowBytes) {
        sqlite3_bind_int64(remove, 1, id);
        const int rc = sqlite3_step(remove);
        sqlite3_reset(remove);
        if (rc != SQLITE_DONE) return false;
        if (sqlite3_changes(db) > 0) {
            --count;
            bytes -= std::min(bytes, rowBytes);
        }
        return true;
    }

    // Removes the oldest rows until `extraBytes` more fit beside one more row.
    void MakeRoom(std::size_t extraBytes) {
        while (count > 0 && (count + 1 > limits.maxHits || bytes + extraBytes > limits.maxBytes)) {
            sqlite3_bind_int64(oldest, 1, 1);
            std::int64_t id = 0;
            std::size_t rowBytes = 0;
            const bool row = sqlite3_step(oldest) == SQLITE_ROW;
            if (row) {
                id = sqlite3_column_int64(oldest, 0);
                rowBytes = static_cast<std::size_t>(sqlite3_column_bytes(oldest, 2));
            }
            sqlite3_reset(oldest);
            if (!row || !DeleteRow(id, rowBytes)) return;
            ++evicted;
        }
    }
};

HitStore::HitStore() : impl_(std::make_unique<Impl>()) {}
HitStore::~HitStore() = default;

std::unique_ptr<HitStore> HitStore::Open(const std::filesystem::path& file, HitStoreLimits limits) {
    std::unique_ptr<HitStore> store(new HitStore());
    Impl& s = *store->impl_;
    s.limits = limits;
    s.file = file;
    if (!file.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::string error = s.TryOpen(file.string());
        if (!error.empty() && !s.passing) {
            engine::Log::Error(std::string(Tag()) + "the hit store " + file.string() +
                               " cannot be used (" + error + ")");
            s.Close();
            s.count = s.bytes = 0;
            s.MoveAside();
            error = s.TryOpen(file.string());
        }
        if (error.empty()) return store;
        engine::Log::Error(std::string(Tag()) + "the hit store " + file.string() +
                           " cannot be used (" + error + "); hits are kept in memory");
        s.Close();
        s.count = s.bytes = 0;
        s.file.clear();
    }
    if (const std::string error = s.TryOpen(":memory:"); !error.empty())
        engine::Log::Error(std::string(Tag()) + "the hit store cannot start (" + error + ")");
    return store;
}

bool HitStore::Add(std::int64_t timeMicros, std::string_view payload) {
    Impl& s = *impl_;
    if (!s.insert) return false;
    if (payload.size() > s.limits.maxBytes || s.limits.maxHits == 0) {
        engine::Log::Warning(std::string(Tag()) + "a hit of " + std::to_string(payload.size()) +
                             " bytes is over the store's bounds and is not kept");
        return false;
    }
    s.MakeRoom(payload.size());
    sqlite3_bind_int64(s.insert, 1, timeMicros);
    sqlite3_bind_text(s.insert, 2, payload.data(), static_cast<int>(payload.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(s.insert);
    sqlite3_reset(s.insert);
    sqlite3_clear_bindings(s.insert);
    if (rc != SQLITE_DONE) {
        engine::Log::Error(std::string(Tag()) + "a hit cannot be written: " + sqlite3_errmsg(s.db));
        return false;
    }
    ++s.count;
    s.bytes += payload.size();
    return true;
}

std::vector<StoredHit> HitStore::Oldest(std::size_t count) {
    Impl& s = *impl_;
    std::vector<StoredHit> hits;
    if (!s.oldest || count == 0) return hits;
    sqlite3_bind_int64(s.oldest, 1, static_cast<sqlite3_int64>(count));
    while (sqlite3_step(s.oldest) == SQLITE_ROW) {
        StoredHit hit;
        hit.id = sqlite3_column_int64(s.oldest, 0);
        hit.timeMicros = sqlite3_column_int64(s.oldest, 1);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.oldest, 2));
        if (text)
            hit.payload.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(s.oldest, 2)));
        hits.push_back(std::move(hit));
    }
    sqlite3_reset(s.oldest);
    return hits;
}

void HitStore::Remove(std::span<const std::int64_t> ids) {
    Impl& s = *impl_;
    if (!s.remove || ids.empty()) return;
    // The sizes come from the rows themselves, read in the same transaction.
    sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* size = nullptr;
    sqlite3_prepare_v2(s.db, "SELECT length(CAST(payload AS BLOB)) FROM hits WHERE id = ?1", -1,
                       &size, nullptr);
    for (const std::int64_t id : ids) {
        std::size_t rowBytes = 0;
        if (size) {
            sqlite3_bind_int64(size, 1, id);
            if (sqlite3_step(size) == SQLITE_ROW)
                rowBytes = static_cast<std::size_t>(sqlite3_column_int64(size, 0));
            sqlite3_reset(size);
        }
        s.DeleteRow(id, rowBytes);
    }
    sqlite3_finalize(size);
    if (sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        engine::Log::Error(std::string(Tag()) +
                           "sent hits cannot be removed: " + sqlite3_errmsg(s.db));
        sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

std::size_t HitStore::RemoveOlderThan(std::int64_t cutoffMicros) {
    Impl& s = *impl_;
    if (!s.db || s.count == 0) return 0;
    sqlite3_stmt* drop = nullptr;
    if (sqlite3_prepare_v2(s.db,
                           "DELETE FROM hits WHERE time < ?1 "
                           "RETURNING length(CAST(payload AS BLOB))",
                           -1, &drop, nullptr) != SQLITE_OK)
        return 0;
    sqlite3_bind_int64(drop, 1, cutoffMicros);
    std::size_t removed = 0;
    while (sqlite3_step(drop) == SQLITE_ROW) {
        ++removed;
        s.bytes -= std::min(s.bytes, static_cast<std::size_t>(sqlite3_column_int64(drop, 0)));
    }
    sqlite3_finalize(drop);
    s.count -= std::min(s.count, removed);
    return removed;
}

std::size_t HitStore::count() const {
    return impl_->count;
}
std::size_t HitStore::bytes() const {
    return impl_->bytes;
}
std::size_t HitStore::evicted() const {
    return impl_->evicted;
}
const std::filesystem::path& HitStore::file() const {
    return impl_->file;
}

}  // namespace AnalyticsSDK
