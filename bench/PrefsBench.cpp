// The preference store's cost. A write is one committed SQLite upsert plus the in-memory copy,
// so it is measured next to a bare upsert of the same key through the same statement on a file
// with the same settings (WAL, synchronous=NORMAL), in the same run. A read never touches SQLite.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "BenchDir.h"
#include "engine/PlayerPrefs.h"

namespace {

using bench::BenchDir;

void BM_PrefsStoreSetInt(benchmark::State& state) {
    BenchDir dir;
    auto store = engine::PrefsStore::Open(dir.path() / "prefs.sqlite");
    if (!store->persistent()) state.SkipWithError("no store file");
    int i = 0;
    for (auto _ : state) {
        engine::Status s = store->SetInt("COIN", ++i);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_PrefsStoreSetInt);

void BM_BareSqliteUpsert(benchmark::State& state) {
    BenchDir dir;
    sqlite3* db = nullptr;
    const std::string file = (dir.path() / "bare.sqlite").string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) "
                     "STRICT, WITHOUT ROWID;",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot set up SQLite");
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                       -1, &upsert, nullptr);
    int i = 0;
    const std::string key = "COIN";
    for (auto _ : state) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, ++i);
        if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError("upsert failed");
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteUpsert);

// Reads among the ~60 keys a game and its kits keep.
void BM_PrefsStoreCachedRead(benchmark::State& state) {
    auto store = engine::PrefsStore::InMemory();
    for (int k = 0; k < 60; ++k)
        (void)store->SetString("AD_KEY_" + std::to_string(k), "value " + std::to_string(k));
    (void)store->SetInt("CURENT_LEVEL_CAR", 17);
    (void)store->SetString("BANNER_POSITION", "0");
    const bool text = state.range(0) == 1;
    for (auto _ : state) {
        if (text) {
            benchmark::DoNotOptimize(store->GetString("BANNER_POSITION", "1"));
        } else {
            benchmark::DoNotOptimize(store->GetInt("CURENT_LEVEL_CAR", 0));
        }
    }
    state.SetLabel(text ? "GetString" : "GetInt");
}
BENCHMARK(BM_PrefsStoreCachedRead)->Arg(0)->Arg(1);

}  // namespace
