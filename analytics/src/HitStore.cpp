#include "analytics/HitStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/Log.h"
#include "engine/StoreFile.h"

namespace AnalyticsSDK {

namespace {

// WAL with synchronous=NORMAL: a committed row is in the operating system's hands when the
// call returns, so a killed process keeps it; a power cut may lose the last rows, never the
// file's consistency. An fsync per hit would cost more than the hit is worth. SQLite's own
// checkpoints are off: they would run (and fsync) inside the committing call; the store's
// checkpointer thread runs them on a connection of its own instead.
//
// Both connections use the "unix-excl" VFS: it holds a POSIX lock on the whole file for the
// process (no other process can open it) and keeps the WAL index in the process's memory, so a
// transaction takes its WAL locks without a system call (the plain "unix" VFS spends six fcntl
// calls on the -shm file per commit, about 8 µs). Connections of one process share that index.
constexpr const char* kVfs = "unix-excl";
constexpr const char* kSetup =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "PRAGMA wal_autocheckpoint=0;"
    "CREATE TABLE IF NOT EXISTS hits (id INTEGER PRIMARY KEY, "
    "time INTEGER NOT NULL, payload TEXT NOT NULL) STRICT;";
// Ids come from the store itself and only grow while it is open, so a row dropped while a
// request carries it (evicted, or sent) never lends its id to a new hit. The table has no
// AUTOINCREMENT: its sequence table would add a page to every commit.
constexpr const char* kInsert = "INSERT INTO hits (id, time, payload) VALUES (?3, ?1, ?2)";
constexpr const char* kOldest = "SELECT id, time, payload FROM hits ORDER BY id LIMIT ?1";
constexpr const char* kDelete = "DELETE FROM hits WHERE id = ?1";
constexpr const char* kTotals =
    "SELECT count(*), coalesce(sum(length(CAST(payload AS BLOB))), 0), coalesce(max(id), 0) "
    "FROM hits";

const char* Tag() {
    return "analytics: ";
}

// WAL pages after which the checkpointer is woken (SQLite's own default point).
constexpr int kCheckpointPages = 1000;
// WAL pages after which the committing call checkpoints itself. The WAL starts again from its
// beginning only at a write that finds it wholly checkpointed; writes with no pause at all (a
// benchmark's loop, not a game's frames) keep outrunning the checkpointer's fsync, and this
// bounds the WAL then (at about 32 MB; a hit writes a page).
constexpr int kInlineCheckpointPages = 8 * kCheckpointPages;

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
    std::int64_t nextId = 1;

    // The single-owner rule: an advisory flock on `<file>.lock`, held while the store is open.
    // The VFS's POSIX lock keeps other processes out but not a second store of this process;
    // a flock is held per open file, so it does both. It sits beside the database, not on it:
    // closing a descriptor on the database would drop the process's POSIX locks on it.
    int lockFd = -1;

    // The checkpointer: a thread with a connection of its own, woken by the committing call's
    // WAL hook; PASSIVE checkpoints never block the writer.
    sqlite3* checkpointDb = nullptr;
    std::thread checkpointer;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    bool wanted = false;
    bool running = false;
    bool stopping = false;
    bool checkpointerFailed = false;

    ~Impl() {
        Close();
        Unlock();
    }

    // False when another store (of this or another process) holds the file.
    bool Lock() {
        const std::string lockFile = file.string() + ".lock";
        lockFd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lockFd < 0) return true;  // No lock file to be had: SQLite's own locks remain.
        if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) return true;
        ::close(lockFd);
        lockFd = -1;
        return false;
    }

    void Unlock() {
        if (lockFd < 0) return;
        ::close(lockFd);
        lockFd = -1;
    }

    void StopCheckpointer() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (checkpointer.joinable()) checkpointer.join();
        sqlite3_close(checkpointDb);
        checkpointDb = nullptr;
        std::lock_guard lock(mutex);
        stopping = wanted = running = false;
    }

    void RunCheckpoints() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return wanted || stopping; });
            if (stopping) break;
            wanted = false;
            running = true;
            lock.unlock();
            sqlite3_wal_checkpoint_v2(checkpointDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                      nullptr);
            lock.lock();
            running = false;
            if (!wanted) idle.notify_all();
        }
    }

    // Starts the checkpointer on first need; false when it cannot run.
    bool StartCheckpointer() {
        if (checkpointer.joinable()) return true;
        if (checkpointerFailed) return false;
        if (sqlite3_open_v2(file.c_str(), &checkpointDb, SQLITE_OPEN_READWRITE, kVfs) !=
                SQLITE_OK ||
            // A read first, so that the connection has the WAL open before its first checkpoint
            // (a checkpoint on a connection just opened was seen to report no WAL at all).
            sqlite3_exec(checkpointDb,
                         "PRAGMA synchronous=NORMAL; SELECT count(*) FROM sqlite_schema", nullptr,
                         nullptr, nullptr) != SQLITE_OK) {
            engine::Log::Warning(
                std::string(Tag()) + "the hit store's checkpointer cannot start (" +
                sqlite3_errmsg(checkpointDb) + "); writes checkpoint the WAL themselves");
            sqlite3_close(checkpointDb);
            checkpointDb = nullptr;
            checkpointerFailed = true;
            return false;
        }
        try {
            checkpointer = std::thread([this] { RunCheckpoints(); });
        } catch (const std::system_error&) {
            sqlite3_close(checkpointDb);
            checkpointDb = nullptr;
            checkpointerFailed = true;
            return false;
        }
        return true;
    }

    // After each commit on the store's connection, with the WAL's size in pages. The WAL
    // starts again from its beginning at the first write after a checkpoint has caught up with
    // it; until then every commit wakes the checkpointer again if it is not already woken.
    static int OnCommit(void* context, sqlite3* db, const char* name, int pages) {
        auto& s = *static_cast<Impl*>(context);
        if (pages < kCheckpointPages) return SQLITE_OK;
        if (pages >= kInlineCheckpointPages || !s.StartCheckpointer()) {
            sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            return SQLITE_OK;
        }
        {
            std::lock_guard lock(s.mutex);
            if (s.wanted) return SQLITE_OK;
            s.wanted = true;
        }
        s.wake.notify_one();
        return SQLITE_OK;
    }

    bool WaitForCheckpoints(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex);
        return idle.wait_for(lock, timeout, [this] { return !wanted && !running; });
    }

    void Close() {
        StopCheckpointer();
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
                            name == ":memory:" ? nullptr : kVfs) != SQLITE_OK)
            return Error("cannot open");
        sqlite3_busy_timeout(db, 250);
        if (sqlite3_exec(db, kSetup, nullptr, nullptr, nullptr) != SQLITE_OK)
            return Error("cannot set up");
        // Set after the pragma, which would replace it.
        if (name != ":memory:") sqlite3_wal_hook(db, &Impl::OnCommit, this);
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
            nextId = std::max<std::int64_t>(nextId, sqlite3_column_int64(totals, 2) + 1);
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
        std::string error;
        if (!s.Lock()) {
            error = "held by another store";
            s.passing = true;
        } else {
            error = s.TryOpen(file.string());
        }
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
        s.Unlock();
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
    sqlite3_bind_int64(s.insert, 3, s.nextId);
    const int rc = sqlite3_step(s.insert);
    sqlite3_reset(s.insert);
    sqlite3_clear_bindings(s.insert);
    if (rc != SQLITE_DONE) {
        engine::Log::Error(std::string(Tag()) + "a hit cannot be written: " + sqlite3_errmsg(s.db));
        return false;
    }
    ++s.nextId;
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

bool HitStore::WaitForCheckpoints(std::chrono::milliseconds timeout) {
    return impl_->WaitForCheckpoints(timeout);
}

}  // namespace AnalyticsSDK
