// What a power cut, a failing disk and files of other layouts do to the store.
#include "platform/store/DiskModel.h"
#include "platform/store/Store.h"
#include "platform/store/StoreTestSupport.h"

namespace hr::test {
namespace {

using Entries = std::vector<std::pair<std::string, int32_t>>;

// Reads the layout number over a read-only connection of its own, so asking does not change the
// file. A file that cannot be opened or queried gives -1, which no test here expects, so a failure
// cannot pass for layout 0.
int layoutOf(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    int layout = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        layout = sqlite3_column_int(st, 0);
    // The statement goes first because sqlite3_close refuses while one is still open. Both calls
    // accept null, so this path also serves a failed open or prepare.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return layout;
}

// Each case plays writes on a store whose "Level" is durable, then the power goes.
struct PowerCut {
    const char* name;
    std::function<void(Store&)> play;
    // Compared as a vector with what all() returns, so the entries must be listed in key order.
    Entries afterTheCut;
};

const PowerCut kPowerCuts[] = {
    {"ALevelCompletedSurvivesWithEverythingBeforeIt",
     [](Store& s) {
         s.set("Grass", 3);
         s.set("Cash", 5);
         // The durable write takes the earlier Grass 3 and Cash 5 to the disk with it. Grass 6 and
         // Gem 20 come later and are never synced, so after the cut Grass is back at 3 and Gem is
         // absent.
         s.set("Level", 4);
         s.set("Grass", 6);
         s.set("Gem", 20);
     },
     {{"Cash", 5}, {"Grass", 3}, {"Level", 4}}},
    {"ASavePointKeepsWhatCameBefore",
     [](Store& s) {
         s.set("Level", 1);
         s.set("Gem", 12);
         // Gem 12 is not durable by itself and follows the durable Level, so only this call saves
         // it. Cash 40 comes after it and is lost.
         s.sync();
         s.set("Cash", 40);
     },
     {{"Gem", 12}, {"Level", 1}}},
    {"WithoutDurableWritesTheLastCommitsMayGo",
     [](Store& s) {
         // No durable key and no sync(), so all 50 values may vanish. The file left behind must
         // still open as an empty store, not as a damaged one.
         for (int i = 1; i <= 50; ++i) s.set("Grass", i);
     },
     {}},
};

class StorePowerCut : public ::testing::TestWithParam<PowerCut> {
protected:
    TempDir dir, after;
    // Has to exist before the store opens, since SQLite picks its default file system at open. The
    // store is a local of the test body, so it is closed before this member is destroyed.
    DiskModel disk;
    CapturedLog out;
};

TEST_P(StorePowerCut, LosesOnlyWhatWasNeverOnTheDisk) {
    auto store = Store::open(dir.path, out.log);
    store->setDurable("Level");
    GetParam().play(*store);
    // Copies the synced bytes while the store is still open, because closing it could save the
    // very writes that should be lost.
    disk.powerCut(dir.path, after.path);  // the store is never closed

    auto restarted = Store::open(after.path, out.log);
    EXPECT_TRUE(restarted->persistent());
    EXPECT_EQ(restarted->all(), GetParam().afterTheCut);
    // The message after << is evaluated only when the check fails, so lines[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(out.lines.empty()) << "never damaged: " << out.lines[0];
}

INSTANTIATE_TEST_SUITE_P(, StorePowerCut, ::testing::ValuesIn(kPowerCuts),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(StoreDurability, OnlyDurableWritesWaitForTheDisk) {
    TempDir dir;
    DiskModel disk;
    CapturedLog out;
    auto store = Store::open(dir.path, out.log);
    store->setDurable("Level");
    store->set("Grass", 0);  // a new log's header waits for the disk once
    // Counted after the first write, so the syncs of opening the file and starting its log are
    // left out of the comparison.
    const int before = disk.syncs;
    for (int i = 0; i < 100; ++i) store->set("Grass", i);
    EXPECT_EQ(disk.syncs, before) << "a hay count is not worth a wait for the disk";
    store->set("Level", 2);
    EXPECT_GT(disk.syncs, before);
}

class StoreFailingDisk : public ::testing::TestWithParam<int> {
protected:
    TempDir dir;
    DiskModel disk;
    CapturedLog out;
};

// Nothing else changes after the failure, yet the value gets to the disk once it works again.
TEST_P(StoreFailingDisk, KeepsPlayingSaysSoOnceAndRetriesWithoutAnotherChange) {
    auto store = Store::open(dir.path, out.log);
    store->set("Level", 1);
    // From here each write SQLite attempts returns the parameter's error code, while reads still
    // work.
    disk.failWrites = GetParam();
    store->set("Level", 2);
    store->set("Gem", 7);
    store->retry();
    EXPECT_EQ(store->get("Level"), 2);
    EXPECT_TRUE(store->hasUnsaved());
    // Two failed sets and a failed retry share one line, and it names Level, the first key that
    // could not be saved.
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_NE(out.lines[0].find("store: cannot save Level to " + store->file().string()), std::string::npos)
        << out.lines[0];

    disk.failWrites = SQLITE_OK;
    store->retry();
    EXPECT_FALSE(store->hasUnsaved());
    // Read over a second connection, so this shows what was committed and not what the store holds
    // in memory.
    EXPECT_EQ(savedIn(store->file()), (Entries{{"Gem", 7}, {"Level", 2}}));
    EXPECT_EQ(out.lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(, StoreFailingDisk, ::testing::Values(SQLITE_FULL, SQLITE_IOERR_WRITE),
                         [](const auto& p) { return p.param == SQLITE_FULL ? "Full" : "WriteError"; });

// Layout 0 is a file from before the layouts were numbered, layout 1 one from before the seal.
TEST(StoreLayout, AFileOfAnEarlierLayoutOpensWithNothingLostAndIsSealedFromThenOn) {
    for (const char* layout : {"0", "1"}) {
        SCOPED_TRACE(layout);
        TempDir dir;
        CapturedLog out;
        const fs::path file = dir.path / "progress.db";
        runSql(file, (std::string("PRAGMA journal_mode=WAL;"
                                  "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                                  "WITHOUT ROWID;"
                                  "INSERT INTO entries VALUES('Level', 7), ('Gem', 130), ('Speed', 3);"
                                  "PRAGMA user_version=") +
                      layout)
                         .c_str());
        // Checks the prepared file before the store touches it; otherwise a setup that failed to
        // set the number could go unnoticed.
        ASSERT_EQ(layoutOf(file), std::stoi(layout));

        auto store = Store::open(dir.path, out.log);
        EXPECT_EQ(store->all(), (Entries{{"Gem", 130}, {"Level", 7}, {"Speed", 3}}));
        EXPECT_TRUE(store->persistent());
        EXPECT_TRUE(out.lines.empty());
        // Closes the store, so the layout and folder checks below see what it leaves behind.
        store.reset();
        EXPECT_EQ(layoutOf(file), 2);
        EXPECT_FALSE(fs::exists(dir.path / "progress.db.damaged-1"));

        // 8 is a valid value in a valid table, so only the seal, still made for Level 7, can give
        // the change away.
        runSql(file, "UPDATE entries SET value = 8 WHERE key = 'Level'");  // behind the seal's back
        EXPECT_TRUE(Store::open(dir.path, out.log)->wasReset());
        ASSERT_EQ(out.lines.size(), 1u);
        EXPECT_NE(out.lines[0].find("is damaged (its values do not match their seal)"), std::string::npos)
            << out.lines[0];
    }
}

TEST(StoreLayout, ANewFileHasTheCurrentLayout) {
    TempDir dir;
    CapturedLog out;
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // its layout is read.
    Store::open(dir.path, out.log)->set("Level", 1);
    EXPECT_EQ(layoutOf(dir.path / "progress.db"), 2);
}

TEST(StoreLayout, AFileOfANewerGameIsLeftAsItIs) {
    TempDir dir;
    CapturedLog out;
    const fs::path file = dir.path / "progress.db";
    // Layout 3 is one above the current 2. The extra table must not be reported as damage here:
    // the newer layout decides first.
    runSql(file,
           "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
           "CREATE TABLE achievements(name TEXT);"
           "INSERT INTO entries VALUES('Level', 9); PRAGMA user_version=3;");
    const std::string bytes = readBytes(file);

    auto store = Store::open(dir.path, out.log);
    EXPECT_FALSE(store->persistent());
    store->set("Level", 10);
    store.reset();
    // One line comes from opening and one from closing with Level 10 unsaved; the set between them
    // adds none.
    ASSERT_EQ(out.lines.size(), 2u);
    EXPECT_NE(out.lines[1].find("store: could not save Level to " + file.string()), std::string::npos)
        << "said once, at exit: " << out.lines[1];
    EXPECT_NE(out.lines[0].find(file.string() + " was written by a newer version of the game (layout 3;"),
              std::string::npos)
        << out.lines[0];
    EXPECT_NE(out.lines[0].find("; leaving it as it is and keeping values in memory only"), std::string::npos)
        << out.lines[0];
    EXPECT_EQ(readBytes(file), bytes);
    EXPECT_FALSE(fs::exists(dir.path / "progress.db.damaged-1"));
}

}  // namespace
}  // namespace hr::test
