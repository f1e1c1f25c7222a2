// The preference store's writes made exactly once under a record: on a real SQLite file,
// reopened, wiped and refused by the file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "PrefsFileFaults.h"
#include "engine/PlayerPrefs.h"
#include "support/TempDir.h"

namespace {

using engine::PrefEntry;
using engine::PrefKind;
using engine::PrefsStore;

// The text stays empty because the kind is Int; the NOTE entry below is the mirror case, with a
// text and a value of 0.
PrefEntry Int(const char* key, int value) {
    return PrefEntry{key, PrefKind::Int, {}, value};
}

TEST(PrefsOnce, WritesUnderARecordAreMadeOnceAndTheRecordOutlivesReopeningAndWiping) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    const PrefEntry writes[] = {Int("COIN", 500), {"NOTE", PrefKind::Text, "paid", 0}};
    {
        auto store = PrefsStore::Open(file);
        EXPECT_EQ(store->CommitOnce("purchase:a", writes).value(), true);
        // Moves COIN off 500, so a second commit that wrote again would show: 500 would come back
        // where 7 is expected.
        ASSERT_TRUE(store->SetInt("COIN", 7).ok());
        EXPECT_EQ(store->CommitOnce("purchase:a", writes).value(), false) << "made once";
        EXPECT_EQ(store->GetInt("COIN"), 7);
        EXPECT_TRUE(store->IsRecorded("purchase:a"));
        EXPECT_FALSE(store->IsRecorded("purchase:b"));
    }
    auto store = PrefsStore::Open(file);
    EXPECT_EQ(store->GetString("NOTE"), "paid");
    EXPECT_TRUE(store->IsRecorded("purchase:a"));
    ASSERT_TRUE(store->DeleteAll().ok());
    // The wipe took the values but not the record, so this commit answers false and writes
    // nothing. That is why COIN is still absent below instead of being 500 again.
    EXPECT_EQ(store->CommitOnce("purchase:a", writes).value(), false) << "a wipe keeps records";
    EXPECT_FALSE(store->HasKey("COIN"));
    // In memory only, the same rule holds for the run.
    auto memory = PrefsStore::InMemory();
    EXPECT_EQ(memory->CommitOnce("x", writes).value(), true);
    EXPECT_EQ(memory->CommitOnce("x", writes).value(), false);
}

TEST(PrefsOnce, ACommitTheFileRefusesChangesNothingAndCanBeMadeLater) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    { ASSERT_TRUE(PrefsStore::Open(file)->SetInt("COIN", 100).ok()); }
    // The file refuses the second write of the commit (a trigger of this test's).
    prefs_testing::RefuseKey(file, "REFUSED");
    // With the refused key second, COIN = 600 goes ahead of the failure and has to be undone with
    // it.
    const PrefEntry refused[] = {Int("COIN", 600), Int("REFUSED", 1)};
    {
        auto store = PrefsStore::Open(file);
        const engine::Result<bool> made = store->CommitOnce("purchase:a", refused);
        ASSERT_FALSE(made.ok());
        EXPECT_THAT(made.error(), testing::HasSubstr("refused by the test"));
        EXPECT_EQ(store->GetInt("COIN"), 100) << "not even in memory";
        EXPECT_FALSE(store->IsRecorded("purchase:a"));
        // The same record name serves again, since the failed commit left no record behind.
        const PrefEntry good[] = {Int("COIN", 600)};
        EXPECT_EQ(store->CommitOnce("purchase:a", good).value(), true) << "tried again later";
    }
    // A second store on the same path reads what the file holds, so 600 here does not come from
    // the first store's memory.
    auto store = PrefsStore::Open(file);
    EXPECT_EQ(store->GetInt("COIN"), 600);
    EXPECT_FALSE(store->HasKey("REFUSED"));
}

}  // namespace
