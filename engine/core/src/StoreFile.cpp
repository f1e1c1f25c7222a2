/*
 * Helps a caller deal with an SQLite store that fails to open or read. SqliteFailureIsPassing
 * sorts result codes into those that leave the file's content unblamed and the rest;
 * MoveStoreFileAside renames a file and its companions to a timestamped name, which frees the
 * original path.
 */
#include "engine/StoreFile.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <string>
#include <system_error>

namespace engine {

namespace {

// "20260102T030405Z" for now, in UTC.
std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

bool SqliteFailureIsPassing(int rc) noexcept {
    // Extended result codes carry the primary code in their low byte: SQLITE_IOERR_READ is 266,
    // and 266 & 0xff is 10, SQLITE_IOERR.
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

Result<std::filesystem::path> MoveStoreFileAside(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return Result<std::filesystem::path>::Error("no file was made there");
    std::filesystem::path target = file;
    target += ".corrupt-" + UtcStamp();
    for (int n = 1; std::filesystem::exists(target); ++n) {  // two in one second
        target = file;
        target += ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    }
    std::filesystem::rename(file, target, ec);
    if (ec) {
        return Result<std::filesystem::path>::Error("cannot move " + file.string() +
                                                    " aside: " + ec.message());
    }
    // SQLite finds its write-ahead log and shared memory by the database's name, so they take the
    // new name too and a new file at the old path never meets them. Failures here are ignored
    // because the main file has already moved.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path from = file, to = target;
        from += suffix;
        to += suffix;
        std::error_code ignored;
        if (std::filesystem::exists(from, ignored)) std::filesystem::rename(from, to, ignored);
    }
    return target;
}

}  // namespace engine
