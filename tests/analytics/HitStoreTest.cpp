// The durable hit store on a real SQLite file in a temporary folder: what was written is there
// after the store is opened again, oldest first; the count and byte bounds remove the oldest
// and count them; the age cut; a corrupt file moved aside, a file held by another left alone;
// the WAL kept bounded by the store's checkpointer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "analytics/HitStore.h"
#include "support/TempDir.h"

using AnalyticsSDK::HitStore;
using AnalyticsSDK::HitStoreLimits;
using testing_support::TempDir;

namespace {

std::vector<std::string> Payloads(HitStore& store) {
    std::vector<std::string> payloads;
    for (const auto& hit : store.Oldest(1000))
        payloads.push_back(hit.payload);
    return payloads;
}

TEST(HitStore, WhatWasWrittenAndNotRemovedIsThereWhenOpenedAgainOldestFirst) {
    TempDir dir;
    const auto file = dir.path() / "data" / "analytics.sqlite";
    {
        auto store = HitStore::Open(file);
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(store->Add(1000 + i, "hit " + std::to_string(i)));
        const auto oldest = store->Oldest(2);
        ASSERT_EQ(oldest.size(), 2u);
        EXPECT_EQ(oldest[1].timeMicros, 1001);
        const std::vector<std::int64_t> sent = {oldest[0].id, oldest[1].id};
        store->Remove(sent);
    }
    auto again = HitStore::Open(file);
    EXPECT_EQ(again->file(), file);
    EXPECT_EQ(Payloads(*again), (std::vector<std::string>{"hit 2", "hit 3", "hit 4"}));
    EXPECT_EQ(again->count(), 3u);
    EXPECT_EQ(again->bytes(), 15u);
}

// A request carries the ids of the hits it sends and removes them when answered; a hit
// written meanwhile must never take the id of one that was dropped (evicted or removed), or
// the answer would remove a hit that was never sent.
TEST(HitStore, AnIdIsNeverGivenTwiceWhileTheStoreIsOpenEvenWhenItEmpties) {
    TempDir dir;
    auto store = HitStore::Open(dir.path() / "analytics.sqlite", {.maxHits = 1, .maxBytes = 1000});
    ASSERT_TRUE(store->Add(1, "in flight"));
    const std::int64_t carried = store->Oldest(1).at(0).id;
    ASSERT_TRUE(store->Add(2, "evicts it"));  // the bound drops the carried hit
    const std::int64_t evicter = store->Oldest(1).at(0).id;
    EXPECT_GT(evicter, carried);
    store->Remove(std::vector<std::int64_t>{evicter});
    ASSERT_EQ(store->count(), 0u);
    ASSERT_TRUE(store->Add(3, "written while the first request is out"));
    EXPECT_GT(store->Oldest(1).at(0).id, evicter);
    store->Remove(std::vector<std::int64_t>{carried});  // the late answer to the first request
    EXPECT_EQ(Payloads(*store),
              (std::vector<std::string>{"written while the first request is out"}));
}

TEST(HitStore, TheBoundsRemoveTheOldestHitsAndCountThem) {
    struct Case {
        const char* name;
        HitStoreLimits limits;
        std::vector<std::string> kept;
        std::size_t evicted;
    };
    const std::vector<Case> cases = {
        {"by count", {.maxHits = 3, .maxBytes = 1000}, {"hit 2", "hit 3", "hit 4"}, 2},
        {"by bytes", {.maxHits = 100, .maxBytes = 12}, {"hit 3", "hit 4"}, 3},
    };
    for (const Case& c : cases) {
        TempDir dir;
        auto store = HitStore::Open(dir.path() / "analytics.sqlite", c.limits);
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(store->Add(i, "hit " + std::to_string(i))) << c.name;
        EXPECT_EQ(Payloads(*store), c.kept) << c.name;
        EXPECT_EQ(store->evicted(), c.evicted) << c.name;
        EXPECT_EQ(store->count(), c.kept.size()) << c.name;
    }
}

TEST(HitStore, HitsMadeBeforeTheCutAreRemovedAndTheRestKept) {
    TempDir dir;
    auto store = HitStore::Open(dir.path() / "analytics.sqlite");
    for (const std::int64_t time : {10, 20, 30, 40})
        ASSERT_TRUE(store->Add(time, "t" + std::to_string(time)));
    EXPECT_EQ(store->RemoveOlderThan(30), 2u);
    EXPECT_EQ(Payloads(*store), (std::vector<std::string>{"t30", "t40"}));
    EXPECT_EQ(store->bytes(), 6u);
}

TEST(HitStore, ACorruptFileIsMovedAsideAndAFreshStoreTakesHits) {
    TempDir dir;
    const auto file = dir.Write("analytics.sqlite", std::string(4096, 'x'));
    kit_testing::LogRecorder log;
    auto store = HitStore::Open(file);
    EXPECT_TRUE(log.HasSubstring("was moved aside as")) << "a line says where it went";
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        kept |= entry.path().filename().string().starts_with("analytics.sqlite.corrupt-");
    EXPECT_TRUE(kept);
    EXPECT_EQ(store->file(), file);
    EXPECT_TRUE(store->Add(1, "fresh"));
    store.reset();
    EXPECT_EQ(Payloads(*HitStore::Open(file)), (std::vector<std::string>{"fresh"}));
}

TEST(HitStore, AFileHeldByAnotherStoreIsLeftAloneAndTheSecondKeepsItsHitsInMemory) {
    TempDir dir;
    const auto file = dir.path() / "analytics.sqlite";
    auto holder = HitStore::Open(file);
    ASSERT_TRUE(holder->Add(1, "held"));
    kit_testing::LogRecorder log;
    auto second = HitStore::Open(file);
    EXPECT_TRUE(log.HasSubstring("hits are kept in memory"));
    EXPECT_FALSE(log.HasSubstring("moved aside"));
    EXPECT_TRUE(second->file().empty());
    EXPECT_TRUE(second->Add(2, "in memory"));
    EXPECT_EQ(Payloads(*holder), (std::vector<std::string>{"held"}));
}

TEST(HitStore, TheCheckpointerKeepsTheWalBoundedAndCopiesItIntoTheFile) {
    TempDir dir;
    const auto file = dir.path() / "analytics.sqlite";
    const auto wal = std::filesystem::path(file.string() + "-wal");
    const HitStoreLimits limits{.maxHits = 10'000, .maxBytes = 16u << 20};
    const std::string payload(200, 'h');
    // Twice, the second time on the file as the first store left it.
    for (const int hits : {5000, 2500}) {
        auto store = HitStore::Open(file, limits);
        ASSERT_EQ(store->file(), file);
        const std::size_t before = store->count();
        ASSERT_TRUE(store->Add(0, payload));
        const auto fileBefore = std::filesystem::file_size(file);
        // Hits come between a game's frames; the pauses are the checkpointer's to catch up in.
        for (int i = 1; i < hits; ++i) {
            ASSERT_TRUE(store->Add(i, payload));
            if (i % 100 == 0) {
                ASSERT_TRUE(store->WaitForCheckpoints(std::chrono::seconds(10)));
            }
        }
        ASSERT_TRUE(store->WaitForCheckpoints(std::chrono::seconds(10)));
        EXPECT_EQ(store->count(), before + static_cast<std::size_t>(hits));
        // 5,000 hits write about 5,000 WAL pages (20 MB) when nothing copies them back; the
        // file takes what the checkpoints copied (the last thousand pages may wait in the WAL).
        ASSERT_TRUE(std::filesystem::exists(wal));
        EXPECT_LT(std::filesystem::file_size(wal), std::uintmax_t{6} << 20);
        EXPECT_GT(std::filesystem::file_size(file), fileBefore + (std::uintmax_t{256} << 10));
    }
    EXPECT_EQ(HitStore::Open(file, limits)->count(), 7500u);
}

}  // namespace
