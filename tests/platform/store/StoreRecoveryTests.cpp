// Damaged files, folders that cannot be written and writes that fail: the store keeps
// going, keeps every byte it found and says what happened once.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "platform/store/Store.h"
#include "platform/store/StoreTestSupport.h"

namespace hr::test {
namespace {

using Entries = std::vector<std::pair<std::string, int32_t>>;

// Gives the same bytes for the same size and seed, so a failing run can be repeated. Unsigned
// arithmetic wraps by definition. With seed 1 the first step gives 1103527590; shifted right by 16
// that is 16838, whose low byte, 0xC6, is the first character.
std::string junk(size_t size, unsigned seed) {
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    return s;
}

struct Damage {
    const char* name;
    std::function<void(const fs::path& file)> make;
    // The text expected in the log straight after the file's path. It may stop early where the
    // rest of the message is not fixed.
    const char* problem;
};

const Damage kDamages[] = {
    {"Garbage",
     [](const fs::path& f) {
         // Both the file and its log are junk, so the test also checks that the log moves along
         // with the file.
         writeBytes(f, junk(4096, 1));
         writeBytes(plus(f, "-wal"), junk(600, 2));
     },
     "is damaged (file is not a database)"},
    {"OtherProgramsTable",
     [](const fs::path& f) {
         // This is a sound SQLite database, so only a look at its tables can tell that it is not
         // the store's.
         runSql(f, "CREATE TABLE players(name TEXT, score INTEGER); INSERT INTO players VALUES('ann', 3);");
     },
     "is damaged (unexpected table 'players')"},
    {"WrongColumns",
     [](const fs::path& f) {
         // The table has the right name, but value is REAL and the NOT NULL constraints are
         // absent.
         runSql(f, "CREATE TABLE entries(key TEXT PRIMARY KEY, value REAL); INSERT INTO entries VALUES('Cash', 1.5);");
     },
     "is damaged (wrong columns in table 'entries')"},
    {"ValueBeyond32BitsStillInTheLog",
     [](const fs::path& f) {
         // The rows stay in the -wal file, so the check has to read through the log. 4294967296 is
         // 2 to the power of 32, and cutting it to 32 bits would give a plausible 0. Level 2 is
         // valid, yet the whole file is set aside.
         runSql(f,
                "PRAGMA journal_mode=WAL;"
                "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                "INSERT INTO entries VALUES('Level', 2), ('Cash', 4294967296);",
                /*keepLog=*/true);
     },
     "is damaged (value of 'Cash' is not a 32-bit integer)"},
    // Found by the store's fuzz target: a negative layout once read before the first layout step.
    {"NegativeLayout",
     [](const fs::path& f) {
         runSql(f,
                "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                "INSERT INTO entries VALUES('Level', 2); PRAGMA user_version=-248;");
     },
     "is damaged (layout -248 is no layout of the game)"},
    {"ValueNotANumber",
     [](const fs::path& f) {
         // SQLite accepts text in an INTEGER column when it cannot be converted, so 'lots' is
         // stored as text and the schema alone does not reveal it.
         runSql(f,
                "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                "INSERT INTO entries VALUES('Gem', 'lots');");
     },
     "is damaged (value of 'Gem' is not a 32-bit integer)"},
    {"Truncated",
     [](const fs::path& f) {
         // A log of its own keeps this setup store's messages out of the one line the test counts.
         CapturedLog out;
         {
             // The inner scope closes the store before the file is cut. The 400 long keys make the
             // file span many pages, so halving it takes away real content.
             auto store = Store::open(f.parent_path(), out.log);
             for (int i = 0; i < 400; ++i) store->set("upgrade-level-of-field-" + std::to_string(i), i);
         }
         fs::resize_file(f, fs::file_size(f) / 2);
     },
     "is damaged ("},
    {"FolderInTheWay", [](const fs::path& f) { fs::create_directory(f); }, "is not a file (a folder)"},
};

class StoreDamage : public ::testing::TestWithParam<Damage> {
protected:
    TempDir dir;
    CapturedLog out;
    // Initialised from dir, so it must stay declared after it.
    fs::path file = dir.path / "progress.db";
};

TEST_P(StoreDamage, MovesTheFileAsideIntactAndStartsEmpty) {
    GetParam().make(file);
    std::map<std::string, std::string> found;  // suffix -> bytes, for the file and its log
    for (const char* suffix : {"", "-wal"}) {
        // A folder in the way is no regular file, so for that case the map stays empty and
        // wasFolder carries the check instead.
        if (fs::is_regular_file(plus(file, suffix))) found[suffix] = readBytes(plus(file, suffix));
    }
    // Has to be noted before opening, which moves the folder away.
    const bool wasFolder = fs::is_directory(file);

    auto store = Store::open(dir.path, out.log);
    EXPECT_TRUE(store->all().empty());
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(store->wasReset());
    const fs::path aside = plus(file, ".damaged-1");
    // Stops the test here if the count is wrong, so the lines[0] below cannot read past the end.
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_TRUE(contains(out.lines[0], "store: " + file.string() + " " + GetParam().problem)) << out.lines[0];
    EXPECT_TRUE(contains(out.lines[0], "; moved it to " + aside.string() + " and started empty")) << out.lines[0];

    // Writing, closing and opening again proves that the replacement is a working file. wasReset()
    // is then false, since it speaks of the latest opening only.
    store->set("Cash", 9);
    store.reset();
    store = Store::open(dir.path, out.log);
    EXPECT_EQ(store->all(), (Entries{{"Cash", 9}})) << "the new file works";
    EXPECT_FALSE(store->wasReset());
    store.reset();

    EXPECT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(fs::is_directory(aside), wasFolder);
    // The log is looked for under the aside name plus "-wal", the name SQLite would give it, so
    // the copy can still be opened together with its log.
    for (auto& [suffix, bytes] : found) EXPECT_EQ(readBytes(plus(aside, suffix)), bytes) << "progress.db" << suffix;
    // The index is scratch and an empty log holds nothing: neither is left beside the copy.
    EXPECT_FALSE(fs::exists(plus(aside, "-shm")));
    // Reads as: if no log was found before opening, there must be none beside the copy.
    EXPECT_TRUE(found.contains("-wal") || !fs::exists(plus(aside, "-wal")));
}

INSTANTIATE_TEST_SUITE_P(, StoreDamage, ::testing::ValuesIn(kDamages),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(StoreDamageAside, NeverReplacesAnEarlierAsideFile) {
    TempDir dir;
    CapturedLog out;
    const fs::path file = dir.path / "progress.db";
    writeBytes(plus(file, ".damaged-1"), "first");
    // Only the log name of number 2 is taken, but using that number would pair the moved file with
    // a stranger's log. The next free number is therefore 3.
    writeBytes(plus(file, ".damaged-2-wal"), "a log left from the second");  // takes number 2 too

    for (int n : {3, 4}) {
        // The round number is also the seed, so files 3 and 4 differ and one cannot be mistaken
        // for the other.
        const std::string bytes = junk(3000, n);
        writeBytes(file, bytes);
        out.lines.clear();
        auto store = Store::open(dir.path, out.log);
        const fs::path aside = plus(file, ".damaged-" + std::to_string(n));
        ASSERT_EQ(out.lines.size(), 1u);
        EXPECT_TRUE(contains(out.lines[0], "moved it to " + aside.string() + " ")) << out.lines[0];
        EXPECT_EQ(readBytes(aside), bytes);
        // The store must let go of the file before it is removed. The aside files stay, which is
        // why the second round has to reach number 4.
        store.reset();
        fs::remove(file);  // the next round damages a fresh file
    }
    EXPECT_EQ(readBytes(plus(file, ".damaged-1")), "first");
    EXPECT_EQ(readBytes(plus(file, ".damaged-2-wal")), "a log left from the second");
    EXPECT_FALSE(fs::exists(plus(file, ".damaged-2")));
}

// The store must still play, in memory, say so once, and touch nothing.
void expectMemoryOnly(Store& store, CapturedLog& out, const std::string& says) {
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(store.file().empty());
    // The last of the five writes leaves Grass at 4. None of them may add a line to the one logged
    // at opening.
    for (int i = 0; i < 5; ++i) store.set("Grass", i);
    store.set("Cash", -40);
    EXPECT_EQ(store.get("Grass"), 4);
    EXPECT_EQ(store.all(), (Entries{{"Cash", -40}, {"Grass", 4}}));
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_TRUE(contains(out.lines[0], says)) << out.lines[0];
    EXPECT_TRUE(contains(out.lines[0], "keeping values in memory only")) << out.lines[0];
}

TEST(StoreInUse, FileLockedByAnotherProgramIsNotMistakenForDamage) {
    TempDir dir;
    CapturedLog out;
    const fs::path file = dir.path / "progress.db";
    // Leaves a healthy, closed file with Level 4, so whatever goes wrong next comes from the lock
    // alone.
    Store::open(dir.path, out.log)->set("Level", 4);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // Exclusive locking mode together with an open exclusive transaction keeps the file held until
    // this connection is closed below.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
              SQLITE_OK);

    auto store = Store::open(dir.path, out.log);
    EXPECT_EQ(store->get("Level"), 4) << "read while the other program holds it";
    EXPECT_FALSE(store->persistent());
    store->set("Gem", 3);
    // A retry that fails again must not log a second line.
    store->retry();  // still held
    EXPECT_TRUE(store->savesFailing());
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_TRUE(contains(out.lines[0], "store: " + file.string() + " is in use (")) << out.lines[0];
    EXPECT_TRUE(contains(out.lines[0], "keeping values in memory only and trying again")) << out.lines[0];

    // Closing the connection rolls back its empty transaction and frees the locks, so the next
    // retry can succeed.
    sqlite3_close(other);
    store->retry();
    EXPECT_TRUE(store->persistent());
    EXPECT_FALSE(store->savesFailing());
    store.reset();
    EXPECT_FALSE(fs::exists(plus(file, ".damaged-1")));
    // Gem was set while the file was held and Level was there before, so the late save must add to
    // the old contents and not replace them.
    EXPECT_EQ(Store::open(dir.path, out.log)->all(), (Entries{{"Gem", 3}, {"Level", 4}}));
}

TEST(StoreUnwritable, FolderUnderAPlainFileGivesAMemoryOnlyStore) {
    TempDir dir;
    CapturedLog out;
    // No folder can be made beneath a plain file, whatever the user's rights, so this case also
    // works when the tests run as root.
    writeBytes(dir.path / "plain", "x");
    const fs::path data = dir.path / "plain" / "data";
    auto store = Store::open(data, out.log);
    expectMemoryOnly(*store, out, "store: cannot create folder " + data.string() + " (");
}

TEST(StoreUnwritable, ReadOnlyFolderIsReadPlayedFromMemoryAndLeftAlone) {
    // The field says holds the part of the log line that differs between cases, and read holds
    // what the store should still get out of the folder.
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> make;
        const char* says;
        Entries read;
    };
    const Case cases[] = {
        {"no file", [](const fs::path&) {}, "store: cannot create ", {}},
        {"damaged file", [](const fs::path& f) { writeBytes(f, junk(2048, 7)); }, "and cannot be set aside (", {}},
        {"good file",
         [](const fs::path& f) {
             CapturedLog l;
             auto s = Store::open(f.parent_path(), l.log);
             s->set("Level", 1);
             s->set("Gem", 3);
         },
         "store: cannot write to ",  // its -wal and -shm cannot be made here
         {{"Gem", 3}, {"Level", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        CapturedLog out;
        const fs::path file = dir.path / "progress.db";
        // Runs while the folder is still writable, before ReadOnly takes that away.
        c.make(file);
        // A missing file reads as an empty string, so the "no file" case can go through the same
        // comparison at the end.
        const std::string bytes = readBytes(file);
        // Declared after dir, so it is destroyed first and lifts the restriction before TempDir
        // deletes the folder.
        ReadOnly readOnly(dir.path);
        if (!readOnly.ok) GTEST_SKIP() << "cannot make a read-only folder here";
        auto store = Store::open(dir.path, out.log);
        EXPECT_EQ(store->all(), c.read);
        EXPECT_FALSE(store->persistent());
        EXPECT_TRUE(store->savesFailing());
        store->set("Cash", 7);
        store->retry();
        EXPECT_EQ(store->get("Cash"), 7);
        ASSERT_EQ(out.lines.size(), 1u);
        EXPECT_TRUE(contains(out.lines[0], c.says)) << out.lines[0];
        EXPECT_TRUE(contains(out.lines[0], "keeping values in memory only")) << out.lines[0];
        store.reset();
        EXPECT_EQ(readBytes(file), bytes);
        // Cash 7 was never saved, so closing adds a second line to the one from opening. The
        // failed set and retry in between added none.
        EXPECT_EQ(out.lines.size(), 2u);
        EXPECT_TRUE(contains(out.lines.back(), "store: could not save Cash to ")) << "said once at exit";
    }
}

TEST(StoreUnwritable, ReadOnlyFileIsPlayedFromMemoryAndLeftAlone) {
    TempDir dir;
    CapturedLog out;
    const fs::path file = dir.path / "progress.db";
    Store::open(dir.path, out.log)->set("Level", 4);
    const std::string bytes = readBytes(file);
    // Only the file is read-only here and the folder stays writable, unlike in the test above.
    ReadOnly readOnly(file);
    if (!readOnly.ok) GTEST_SKIP() << "cannot make a read-only file here";

    auto store = Store::open(dir.path, out.log);
    EXPECT_EQ(store->get("Level"), 4);
    store->set("Level", 5);
    EXPECT_EQ(store->get("Level"), 5);
    EXPECT_FALSE(store->persistent());
    ASSERT_GE(out.lines.size(), 1u);
    EXPECT_TRUE(contains(out.lines[0], "cannot write to " + file.string() + " (")) << out.lines[0];
    store.reset();
    EXPECT_EQ(readBytes(file), bytes);
    // The writable folder would allow a move, so this shows that a file refusing writes is not
    // treated as damaged.
    EXPECT_FALSE(fs::exists(plus(file, ".damaged-1")));
}

// Each blocker makes writes to the file fail and returns what lifts the block.
struct Blocker {
    const char* name;
    // The returned function must be called once per block: the lock case closes its connection in
    // it, and a second call would use a closed handle.
    std::function<std::function<void()>(const fs::path& file)> block;
};

const Blocker kBlockers[] = {
    {"AnotherProgramHoldsTheLock",
     [](const fs::path& file) -> std::function<void()> {
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         // Takes the write lock at once without changing anything. Other connections can still
         // read but cannot commit.
         EXPECT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
         return [db] {
             sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         };
     }},
    {"DiskFull",
     [](const fs::path& file) -> std::function<void()> {
         // A file size cap at the log's current end makes the next commit fail to write.
         auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
         rlimit old{};
         ::getrlimit(RLIMIT_FSIZE, &old);
         rlimit capped = old;
         // The log must already exist, or file_size throws; the test's first set sees to that.
         // Only the soft limit is lowered, so it can be raised again without special rights. With
         // SIGXFSZ ignored, a write past the cap returns an error instead of ending the process.
         capped.rlim_cur = fs::file_size(plus(file, "-wal"));
         EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &capped), 0);
         // Captured by value because the locals of the blocker are gone by the time this runs.
         return [old, oldSignal] {
             ::setrlimit(RLIMIT_FSIZE, &old);
             ::signal(SIGXFSZ, oldSignal);
         };
     }},
};

class StoreWriteFailure : public ::testing::TestWithParam<Blocker> {
protected:
    TempDir dir;
    CapturedLog out;
};

TEST_P(StoreWriteFailure, KeepsValuesInMemoryLogsOnceAndSavesThemLater) {
    auto store = Store::open(dir.path, out.log);
    // Saved before the block, so there is a log to cap and a known good state to fail from.
    store->set("Level", 1);

    auto unblock = GetParam().block(store->file());
    store->set("Cash", 100);
    store->set("Gem", 5);
    // Cash fails twice with different values; only the latest, 120, may reach the file later.
    store->set("Cash", 120);
    // Lifts the block, then empties the function so that it cannot be run twice by mistake.
    unblock = (unblock(), nullptr);
    EXPECT_EQ(store->get("Cash"), 120);
    ASSERT_EQ(out.lines.size(), 1u);
    // The line names Cash, the first key to fail; Gem and the second Cash belong to the same
    // spell.
    EXPECT_TRUE(contains(out.lines[0], "store: cannot save Cash to " + store->file().string() + " (")) << out.lines[0];

    store->set("Level", 2);  // works again, and takes the waiting values along
    EXPECT_EQ(savedIn(store->file()), (Entries{{"Cash", 120}, {"Gem", 5}, {"Level", 2}}));
    // The save in between ended the first spell, so this second one is entitled to a line of its
    // own.
    unblock = GetParam().block(store->file());
    store->set("Speed", 3);
    // Lifted before the store closes, since closing is the last chance to save Speed.
    unblock();
    store.reset();  // closing saves what is still waiting
    EXPECT_EQ(out.lines.size(), 2u) << "one line per spell of failures";

    // Opening afresh drops all memory of the first store, so every value listed must have come
    // from the file.
    store = Store::open(dir.path, out.log);
    EXPECT_EQ(store->all(), (Entries{{"Cash", 120}, {"Gem", 5}, {"Level", 2}, {"Speed", 3}}));
}

INSTANTIATE_TEST_SUITE_P(, StoreWriteFailure, ::testing::ValuesIn(kBlockers),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace hr::test
