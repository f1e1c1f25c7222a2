/*
 * Checks the SQLite-backed preference store against real files in temporary folders, and the
 * static PlayerPrefs calls through a running engine. The persistence tests write in an inner
 * block, let it close the store, then open the file again, so that what they read comes from disk
 * and not from the first store's memory. The failure tests bring on real trouble, such as a lock
 * held by a second SQLite connection, a file-size limit or a killed child process, and compare
 * what the run still sees with what the file keeps. The size limit and the immutable flag are
 * undone before any check that could end the test early.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <random>
#include <sstream>

#include "PrefsFileFaults.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/Process.h"
#include "support/TempDir.h"

using engine::PlayerPrefs;
using engine::PrefKind;
using engine::PrefsStore;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;
using testing_support::TempDir;

namespace {

// Reads the bytes unchanged, in binary mode. A file that cannot be opened gives an empty string
// rather than an error, so a missing file shows up as a mismatch with the expected contents.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Files of the folder whose name begins with `prefix`.
std::vector<std::string> FilesStartingWith(const std::filesystem::path& dir,
                                           const std::string& prefix) {
    std::vector<std::string> names;
    // An empty prefix matches every name, which is how a test lists the whole folder. The iterator
    // throws if the folder does not exist.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) names.push_back(name);
    }
    // Directory order is unspecified, so the names are sorted to let callers compare lists
    // exactly.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PrefsStore, ValuesSurviveClosingAndReopening) {
    TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    // The value is a std::string so that it can carry its own length: the last entry holds three
    // bytes with a nul in the middle, which a plain C string would cut to "a".
    struct Text {
        const char* key;
        std::string value;
    };
    const Text texts[] = {
        {"BANNER_POSITION", "0"},
        {"ADS_LIST", "https://a.example/x,https://a.example/i.png,Title;b,c"},
        {"empty", ""},
        {"Car-Jeep Ü", "ok ✓ 日本"},
        {"'; DROP TABLE prefs; --", "bound, not spliced"},
        {"with\0nul", std::string("a\0b", 3)},
    };
    const std::pair<const char*, int> ints[] = {
        {"COIN", 100000}, {"zero", 0}, {"min", INT_MIN}, {"max", INT_MAX}, {"neg", -20}};
    {
        auto store = PrefsStore::Open(file);
        ASSERT_TRUE(store->persistent());
        for (const Text& t : texts)
            ASSERT_TRUE(store->SetString(t.key, t.value).ok());
        for (const auto& [key, value] : ints)
            ASSERT_TRUE(store->SetInt(key, value).ok());
        // The same key is written first as an integer and then as a text. The second write has to
        // replace the first, kind included, and not leave two rows.
        ASSERT_TRUE(store->SetInt("changes kind", 5).ok());
        ASSERT_TRUE(store->SetString("changes kind", "five").ok());
    }
    auto store = PrefsStore::Open(file);
    // An empty path means the file was accepted as it stood, so the values below come from it and
    // not from a fresh store.
    EXPECT_TRUE(store->movedAside().empty());
    for (const Text& t : texts)
        EXPECT_EQ(store->GetString(t.key, "default"), t.value) << t.key;
    for (const auto& [key, value] : ints)
        EXPECT_EQ(store->GetInt(key, 7), value) << key;
    EXPECT_EQ(store->GetString("changes kind"), "five");
    // 6 texts, 5 integers and the one key that changed kind make 12. A leftover integer row for
    // that key would make 13.
    EXPECT_EQ(store->size(), std::size(texts) + std::size(ints) + 1);
}

// Takes batches through success, a lock held elsewhere and a row refused midway. After each
// failure the test makes an ordinary write and reopens the file, because a transaction left open
// would otherwise go unnoticed.
TEST(PrefsStore, ABatchOfTextsIsWrittenInOrderInOneCommitOrNotAtAll) {
    TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    using Entries = std::vector<std::pair<std::string_view, std::string_view>>;
    {
        auto store = PrefsStore::Open(file);
        ASSERT_TRUE(store->SetInt("COIN", 5).ok());
        // TIME_ADS appears twice and COIN changes from integer to text, so the batch covers both a
        // duplicate key and a change of kind.
        const Entries entries = {{"TIME_ADS", "20"}, {"COIN", "text now"}, {"TIME_ADS", "25"}};
        ASSERT_TRUE(store->SetStrings(entries).ok());
        // An empty batch is a success that changes nothing.
        ASSERT_TRUE(store->SetStrings({}).ok());
        EXPECT_EQ(store->GetString("TIME_ADS"), "25") << "a later entry wins";
    }
    {
        auto store = PrefsStore::Open(file);
        EXPECT_EQ(store->GetString("TIME_ADS"), "25");
        EXPECT_EQ(store->GetString("COIN"), "text now");

        // Another program holds the write lock past the store's wait: the batch fails whole.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write, so
        // the batch below meets the lock although this connection changes nothing.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        const Entries more = {{"A", "1"}, {"B", "2"}};
        EXPECT_FALSE(store->SetStrings(more).ok());
        EXPECT_EQ(store->GetString("A"), "1") << "this run still sees what it wrote";
        // The lock has to go before the next write, which would otherwise fail for the same reason
        // as the batch.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        ASSERT_TRUE(store->SetString("after", "ok").ok()) << "no transaction is left open";
    }
    {
        auto store = PrefsStore::Open(file);
        // A and B were visible in the run that wrote them but never reached the file. Had the
        // failed batch stayed pending, the later write of "after" could have committed them too.
        EXPECT_FALSE(store->HasKey("A"));
        EXPECT_FALSE(store->HasKey("B"));
        EXPECT_EQ(store->GetString("after"), "ok");
    }

    // The file refuses one row in the middle of a batch (a trigger of this test's): the rows
    // written before it are taken back with it, and the store goes on writing afterwards.
    prefs_testing::RefuseKey(file, "REFUSED");
    {
        auto store = PrefsStore::Open(file);
        ASSERT_TRUE(store->persistent());
        // The refused row is third of four: C is a new key before it, "after" overwrites a
        // committed value, and D follows it. Undoing the batch therefore has to remove C and also
        // bring back "ok".
        const Entries batch = {{"C", "3"}, {"after", "changed"}, {"REFUSED", "x"}, {"D", "4"}};
        const engine::Status s = store->SetStrings(batch);
        ASSERT_FALSE(s.ok());
        EXPECT_THAT(s.error(), HasSubstr("refused by the test"));
        ASSERT_TRUE(store->SetString("E", "5").ok());
    }
    auto store = PrefsStore::Open(file);
    EXPECT_FALSE(store->HasKey("C"));
    EXPECT_EQ(store->GetString("after"), "ok");
    EXPECT_FALSE(store->HasKey("REFUSED"));
    EXPECT_FALSE(store->HasKey("D"));
    EXPECT_EQ(store->GetString("E"), "5") << "the failed batch left its transaction open";
}

TEST(PrefsStore, TextsAndIntegersAreKeptApartAndAbsentKeysGiveTheDefault) {
    auto store = PrefsStore::InMemory();
    ASSERT_TRUE(store->SetString("TIME_ADS", "20").ok());  // as the remote configuration stores
    ASSERT_TRUE(store->SetInt("COIN", 5).ok());
    // The text "20" is not converted to a number: asking for an integer under a text key gives the
    // caller's default, here 30, as if the key were absent.
    EXPECT_EQ(store->GetInt("TIME_ADS", 30), 30);
    EXPECT_EQ(store->GetString("COIN", "none"), "none");
    // HasKey looks at the key alone, so it is true even where a getter of the other kind falls
    // back to its default.
    EXPECT_TRUE(store->HasKey("TIME_ADS"));
    EXPECT_TRUE(store->HasKey("COIN"));
    EXPECT_EQ(store->Find("COIN")->kind, PrefKind::Int);
    EXPECT_FALSE(store->HasKey("coin"));  // keys are exact
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->GetString("missing", "x"), "x");
    EXPECT_FALSE(store->persistent());
}

TEST(PrefsStore, DeletingOneKeyOrAllOfThemLasts) {
    TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    {
        auto store = PrefsStore::Open(file);
        // Written out of order on purpose: Keys returns them sorted.
        for (const char* key : {"b", "a", "c"})
            ASSERT_TRUE(store->SetInt(key, 1).ok());
        ASSERT_TRUE(store->DeleteKey("b").ok());
        // Deleting an absent key counts as success.
        ASSERT_TRUE(store->DeleteKey("never there").ok());
        EXPECT_THAT(store->Keys(), ElementsAre("a", "c"));
    }
    {
        auto store = PrefsStore::Open(file);
        EXPECT_THAT(store->Keys(), ElementsAre("a", "c"));
        ASSERT_TRUE(store->DeleteAll().ok());
        EXPECT_EQ(store->size(), 0u);
        // Writing after the wipe, in the same store, shows that DeleteAll leaves the file usable.
        // The reopened store must then hold this key and none of the earlier ones.
        ASSERT_TRUE(store->SetString("after", "wipe").ok());
    }
    auto store = PrefsStore::Open(file);
    EXPECT_THAT(store->Keys(), ElementsAre("after"));
}

TEST(PrefsStore, AFileThatStopsTakingWritesIsLetGoOnceAndTheRunGoesOnInMemory) {
    TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    auto store = engine::PrefsStore::Open(file);
    ASSERT_TRUE(store->SetInt("COIN", 555).ok());
    ASSERT_TRUE(store->persistent());
    std::vector<std::string> errors;
    auto subscription = engine::Log::Subscribe(
        [&](const std::string& line, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error) errors.push_back(line);
        });
    // A file-size limit below what the next write needs: the write fails with EFBIG (the
    // store has SIGXFSZ ignored), as on a full disk.
    rlimit before{};
    // The limit applies to the whole process, so the old one is kept to be put back. Only the soft
    // limit is lowered, since an unprivileged process could not raise a lowered hard limit again.
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit limit = before;
    // The limit leaves 4096 bytes above the present file size, while the text written next is 256
    // << 10 = 262144 bytes long, far more than a file holding one small integer leaves room for.
    limit.rlim_cur = std::filesystem::file_size(file) + 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // Both results are stored and checked only after the limit is restored. An assertion that
    // returned from here would leave every later test in this process under the limit.
    const engine::Status big = store->SetString("BIG", std::string(256 << 10, 'x'));
    const engine::Status next = store->SetInt("COIN", 600);
    setrlimit(RLIMIT_FSIZE, &before);

    EXPECT_FALSE(big.ok());
    EXPECT_TRUE(next.ok()) << "in memory only from then on";
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->GetInt("COIN"), 600);
    // The text whose write failed is still held in memory in full, so the run goes on with the
    // value it set.
    EXPECT_EQ(store->GetString("BIG").size(), 256u << 10);
    // A change that must happen exactly once is refused rather than made in memory only,
    // where the next start would forget it (a paid credit, say).
    const engine::PrefEntry credit{"COIN", PrefKind::Int, {}, 5600};
    // The span holds the single entry that would set COIN to 5600. The refusal must leave no
    // trace: neither the record "purchase:a" nor the new amount may show up, so COIN stays at 600.
    const engine::Result<bool> once = store->CommitOnce("purchase:a", {&credit, 1});
    EXPECT_FALSE(once.ok());
    EXPECT_FALSE(store->IsRecorded("purchase:a"));
    EXPECT_EQ(store->GetInt("COIN"), 600);
    // Three changes were tried from the failure on, yet the loss of the file is reported once
    // only.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) {
                                return e.find("takes no more writes") != std::string::npos;
                            }),
              1);
    // The store is closed first, so that the copy shows what the file itself was left with: 555
    // from before the limit, not the 600 held in memory.
    store.reset();
    const auto copy = engine::PrefsStore::ReadCopy(file);
    ASSERT_TRUE(copy.ok()) << copy.error();
    EXPECT_EQ((*copy)->GetInt("COIN"), 555) << "the file keeps its last commit";
    EXPECT_FALSE((*copy)->HasKey("BIG"));
}

TEST(PrefsStore, ASnapshotListsEveryEntrySortedWithItsKind) {
    auto store = PrefsStore::InMemory();
    ASSERT_TRUE(store->SetString("b", "x").ok());
    ASSERT_TRUE(store->SetInt("a", 3).ok());
    const auto entries = store->Snapshot();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].kind, PrefKind::Int);
    EXPECT_EQ(entries[0].number, 3);
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(entries[1].text, "x");
    EXPECT_STREQ(engine::PrefKindName(PrefKind::Text), "text");
}

TEST(PrefsStore, AnUnusableFileIsMovedAsideForInspectionAndAFreshStoreWorks) {
    std::string realStore;
    {
        TempDir dir;
        auto store = PrefsStore::Open(dir.path() / "prefs.sqlite");
        // 300 values of 100 characters are 30000 bytes of text, enough to spread the database well
        // past its first 4096 bytes.
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(store->SetString("K" + std::to_string(i), std::string(100, 'x')).ok());
        store.reset();
        realStore = ReadFile(dir.path() / "prefs.sqlite");
    }
    // Guards the damage done below: cutting the file in half has to leave more than 4096 bytes,
    // and the scrambling has to have bytes to reach beyond that offset.
    ASSERT_GT(realStore.size(), 8192u);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string scrambled = realStore;
    // The first 4096 bytes stay intact, so the file still begins with a valid SQLite header and
    // the damage lies further in. Every seventh byte from there becomes the low byte of i * 31: 0
    // at offset 4096, 217 at offset 4103.
    for (size_t i = 4096; i < scrambled.size(); i += 7)
        scrambled[i] = static_cast<char>(i * 31);
    const Case cases[] = {
        {"not a database", "these are not the bytes of a database\n"},
        {"cut short", realStore.substr(0, realStore.size() / 2)},
        {"scrambled pages", scrambled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir.path() / "prefs.sqlite";
        dir.Write("prefs.sqlite", c.bytes);
        // SQLite finds a write-ahead log by its name beside the database, so a log left behind
        // would sit next to the fresh file. The store has to move it along with the database.
        dir.Write("prefs.sqlite-wal", "stale log");
        std::vector<std::string> errors;
        auto sub = engine::Log::Subscribe(
            [&](const std::string& m, const std::string&, engine::LogType type) {
                if (type == engine::LogType::Error) errors.push_back(m);
            });
        auto store = PrefsStore::Open(file);
        // Listening stops here, so the last error collected comes from the opening and not from
        // later use of the store.
        sub.Reset();
        ASSERT_TRUE(store->persistent());
        ASSERT_FALSE(store->movedAside().empty());
        EXPECT_EQ(store->size(), 0u);
        EXPECT_THAT(store->movedAside().filename().string(), StartsWith("prefs.sqlite.corrupt-"));
        EXPECT_EQ(ReadFile(store->movedAside()), c.bytes);  // kept as it was
        auto wal = store->movedAside();
        // Appends to the file name without a path separator, giving the log's name beside the
        // moved database.
        wal += "-wal";
        EXPECT_EQ(ReadFile(wal), "stale log");
        ASSERT_FALSE(errors.empty());
        EXPECT_THAT(errors.back(), HasSubstr("moved the unusable file to"));

        ASSERT_TRUE(store->SetInt("COIN", 9).ok());
        store.reset();
        auto reopened = PrefsStore::Open(file);
        EXPECT_TRUE(reopened->movedAside().empty());
        EXPECT_EQ(reopened->GetInt("COIN"), 9);
        // Opening the fresh file again must not clear away what was moved aside earlier.
        EXPECT_THAT(FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-"),
                    testing::Contains(wal.filename().string()));
    }
}

// What the dump command reads: a closed store leaves its folder as it was, and a store still
// open (its last writes only in the write-ahead log) is read with those writes.
TEST(PrefsStore, ACopyIsReadWithoutMakingAnyFileAndSeesEveryCommittedWrite) {
    TempDir temp;
    // Taken unescaped in a URI, %41 would turn into "A" and the path would end at the question
    // mark. The test does not make this folder, so Open has to.
    const auto dir = temp.path() / "saves %41?#";  // characters that mean something in a URI
    const auto file = dir / "prefs.sqlite";
    {
        auto store = PrefsStore::Open(file);
        ASSERT_TRUE(store->SetInt("COIN", 500).ok());
    }
    // The empty prefix lists everything. A cleanly closed store leaves the database alone, with no
    // log or shared-memory file beside it, and reading a copy must keep it so.
    const auto files = FilesStartingWith(dir, "");
    ASSERT_THAT(files, ElementsAre("prefs.sqlite"));
    {
        auto copy = PrefsStore::ReadCopy(file);
        ASSERT_TRUE(copy.ok()) << copy.error();
        EXPECT_EQ((*copy)->GetInt("COIN"), 500);
        EXPECT_FALSE((*copy)->persistent());
        ASSERT_TRUE((*copy)->SetInt("COIN", 1).ok());  // changes the copy only
    }
    EXPECT_EQ(FilesStartingWith(dir, ""), files);

    // This store stays open while the copy is read, so its latest write has not been folded in by
    // a clean close.
    auto running = PrefsStore::Open(file);
    ASSERT_TRUE(running->SetString("Car-Jeep", "1").ok());
    auto copy = PrefsStore::ReadCopy(file);
    ASSERT_TRUE(copy.ok()) << copy.error();
    EXPECT_EQ((*copy)->GetInt("COIN"), 500);
    EXPECT_EQ((*copy)->GetString("Car-Jeep"), "1");

    // Reading a missing file has to fail without creating it, which SQLite's default way of
    // opening would do.
    EXPECT_FALSE(PrefsStore::ReadCopy(dir / "none.sqlite").ok());
    EXPECT_THAT(FilesStartingWith(dir, "none"), ElementsAre());
}

TEST(PrefsStore, AFileLockedByAnotherProgramIsLeftWhereItIsAndTheRunKeepsToMemory) {
    TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    {
        auto store = PrefsStore::Open(file);
        ASSERT_TRUE(store->SetInt("COIN", 700).ok());
    }
    // Another program takes the file for itself (and keeps it until it lets go).
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // In exclusive locking mode SQLite keeps its lock after COMMIT, until the connection closes.
    // The store therefore finds the file locked even though no transaction is open.
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                           "INSERT INTO prefs VALUES ('OTHER', 1); COMMIT;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Taken after the other connection's own commit, so any difference found later would be the
    // store's doing.
    const std::string before = ReadFile(file);

    std::vector<std::string> errors;
    auto sub =
        engine::Log::Subscribe([&](const std::string& m, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error) errors.push_back(m);
        });
    auto store = PrefsStore::Open(file);
    sub.Reset();
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(store->movedAside().empty());
    EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-").empty());
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors.back(), HasSubstr("keeping preferences in memory only for this run"));
    EXPECT_TRUE(store->SetInt("COIN", 1).ok());  // this run goes on, in memory
    EXPECT_EQ(store->GetInt("COIN"), 1);
    store.reset();
    EXPECT_EQ(ReadFile(file), before);  // nothing of it was touched

    // Closing the connection releases the lock. The file then opens normally with 700 and the
    // other program's row; the 1 written to COIN during the locked run was in memory only.
    sqlite3_close(other);
    auto reopened = PrefsStore::Open(file);
    EXPECT_TRUE(reopened->persistent());
    EXPECT_EQ(reopened->GetInt("COIN"), 700);
    EXPECT_EQ(reopened->GetInt("OTHER"), 1);
}

// Makes `file` refuse writes, even to root where the file system allows it; false when it
// cannot be done here.
bool MakeUnwritable(const std::filesystem::path& file) {
    // Replaces the whole mode with read-only for everyone. Root is not bound by these bits, hence
    // the immutable flag below.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    if (const int fd = open(file.c_str(), O_RDONLY); fd >= 0) {
        int flags = 0;
        // The present flags are read first so that setting the immutable one keeps the others.
        // Failure is ignored, as it needs privilege and a file system with such flags; the probe
        // below decides the result.
        if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            (void)ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        close(fd);
    }
    // Tries the real thing instead of trusting the steps above. Without O_TRUNC or O_CREAT the
    // probe leaves the contents alone even when it succeeds.
    const int fd = open(file.c_str(), O_WRONLY);
    if (fd < 0) return true;
    close(fd);
    return false;
}

// Undoes MakeUnwritable in reverse order. The immutable flag has to go first, because the mode of
// an immutable file cannot be changed and the permissions call would throw; such a file could not
// be deleted with its folder either.
void MakeWritable(const std::filesystem::path& file) {
    if (const int fd = open(file.c_str(), O_RDONLY); fd >= 0) {
        int flags = 0;
        if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
            flags &= ~FS_IMMUTABLE_FL;
            (void)ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        close(fd);
    }
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

TEST(PrefsStore, ASaveThatCannotBeWrittenIsReadForThisRunAndLeftWhereItIs) {
    TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    {
        auto store = PrefsStore::Open(file);
        ASSERT_TRUE(store->SetInt("COIN", 700).ok());
        ASSERT_TRUE(store->SetString("Car-Jeep", "1").ok());
    }
    // Where the file stays writable the case cannot be set up, so the test is skipped, not failed.
    if (!MakeUnwritable(file)) GTEST_SKIP() << "files cannot be made read-only here";
    const std::string before = ReadFile(file);

    auto store = PrefsStore::Open(file);
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(store->movedAside().empty());
    EXPECT_EQ(store->GetInt("COIN"), 700);  // the player's progress, for this run
    EXPECT_EQ(store->GetString("Car-Jeep"), "1");
    EXPECT_TRUE(store->SetInt("COIN", 800).ok());
    EXPECT_EQ(store->GetInt("COIN"), 800);
    store.reset();

    // Only EXPECT checks stand between making the file unwritable and this call, so a failed one
    // cannot return early and leave an immutable file behind.
    MakeWritable(file);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-").empty());
    // The 800 set during the read-only run is gone: the file still holds 700.
    EXPECT_EQ(PrefsStore::Open(file)->GetInt("COIN"), 700);
}

TEST(PrefsStore, WhenNoFileCanBeMadeTheStoreKeepsToMemory) {
    TempDir dir;
    // A plain file takes the folder's name, so neither the folder nor a database inside it can be
    // created, whatever the user's rights.
    dir.Write("taken", "a file where the folder should be");
    auto store = PrefsStore::Open(dir.path() / "taken" / "prefs.sqlite");
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(store->file().empty());
    ASSERT_TRUE(store->SetInt("COIN", 3).ok());
    EXPECT_EQ(store->GetInt("COIN"), 3);
    EXPECT_EQ(ReadFile(dir.path() / "taken"), "a file where the folder should be");
}

TEST(PlayerPrefs, TheEngineKeepsItsStoreInTheDataFolder) {
    TempDir dir;
    {
        // The engine lives in this block only, so its store is closed before the file is opened
        // directly below.
        testing_support::TestEngineOptions o;
        o.dataDir = dir.path();
        testing_support::TestEngine t(o);
        EXPECT_EQ(t.engine.prefs().file(), dir.path() / "prefs.sqlite");
        PlayerPrefs::SetInt("COIN", 250);
        PlayerPrefs::SetString("CurrentIndexCar", "2");
        PlayerPrefs::Save();
        EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 250);
        // The value was stored as the text "2", so reading it as an integer gives the default, -1.
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentIndexCar", -1), -1);
        PlayerPrefs::DeleteKey("CurrentIndexCar");
        EXPECT_FALSE(PlayerPrefs::HasKey("CurrentIndexCar"));
    }
    auto store = PrefsStore::Open(dir.path() / "prefs.sqlite");
    EXPECT_THAT(store->Keys(), ElementsAre("COIN"));

    testing_support::TestEngine noData;  // no data folder: nothing on disk
    EXPECT_FALSE(noData.engine.prefs().persistent());
    PlayerPrefs::SetInt("COIN", 1);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("COIN"));
}

// Runs the writer child until it has acknowledged `acks` writes, kills it with SIGKILL, and
// returns the last number it acknowledged (reading the pipe to its end, so none is missed).
int WriteThenKill(const std::filesystem::path& dir, int first, int acks) {
    int seen = 0;
    // The callback sees each line the child prints and asks for the kill at the given count. The
    // child may print more before the signal lands, so the last line read can be past that count.
    const testing_support::LinesRun run =
        testing_support::RunKillingAfter(PREFS_WRITER_EXE, {dir.string(), std::to_string(first)},
                                         [&](const std::string&) { return ++seen == acks; });
    EXPECT_TRUE(run.killed) << "the writer stopped early";
    // With no line at all this gives first - 1, which makes the caller's check that last is at
    // least first fail.
    return run.lines.empty() ? first - 1 : std::stoi(run.lines.back());
}

TEST(PrefsStore, EveryAcknowledgedWriteSurvivesTheProcessBeingKilled) {
    TempDir dir;
    std::mt19937 random(20260102);  // seeded: the same kill points every run
    // Each round is killed after 1 to 400 acknowledgements, so the kills fall at varied points of
    // the file's growth.
    std::uniform_int_distribution<int> acks(1, 400);
    int first = 1;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int last = WriteThenKill(dir.path(), first, acks(random));
        ASSERT_GE(last, first);
        // Opened straight after the kill, so the store has to recover whatever state the child
        // left. It is closed at the end of the round, before the next child starts writing.
        auto store = PrefsStore::Open(dir.path() / "prefs.sqlite");
        ASSERT_TRUE(store->persistent());
        ASSERT_TRUE(store->movedAside().empty()) << "the file did not open cleanly";
        // Starts from 1, not from this round's first number, so that writes of earlier rounds are
        // shown to survive later kills too.
        for (int i = 1; i <= last; ++i)
            ASSERT_EQ(store->GetInt("N" + std::to_string(i), -1), i) << "lost write " << i;
        // A write committed but not yet acknowledged at the kill is not counted: numbering resumes
        // right after the last acknowledged one.
        first = last + 1;
    }
}

}  // namespace
