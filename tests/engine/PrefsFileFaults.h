// PrefsFileFaults: a store file that refuses a write, as a test sets it up from outside.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace prefs_testing {

/// From now on the file refuses every insert of `key` (a trigger), with the error "refused by
/// the test".
inline void RefuseKey(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string trigger = "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = '" +
                                key + "' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END";
    EXPECT_EQ(sqlite3_exec(db, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

}  // namespace prefs_testing
