// A good store meets a disk that is full, refuses, fails or lies: only proof of damage moves
// a file aside, a value never changes silently, and writes that belong together stay together.
#include <sys/mount.h>

#include <functional>
#include <limits>

#include "platform/store/DiskModel.h"
#include "platform/store/Store.h"
#include "platform/store/StoreTestSupport.h"

namespace hr::test {
namespace {

using Entries = std::vector<std::pair<std::string, int32_t>>;
const Entries kGood = {{"Gem", 3}, {"Level", 5}};

void writeGood(const fs::path& dir) {
    CapturedLog l;
    auto store = Store::open(dir, l.log);
    for (auto& [k, v] : kGood) store->set(k, v);
}

// Each case is trouble at start-up that says nothing about the file.
struct StartTrouble {
    const char* name;
    std::function<void(DiskModel&)> make;
    bool readable;  // what could be read is played; else the store starts empty
    const char* says;
};

const StartTrouble kStartTroubles[] = {
    {"DiskFullGrowingTheIndex",
     [](DiskModel& d) {
         d.failIndex = SQLITE_IOERR_SHMSIZE;
         d.failWrites = SQLITE_FULL;
     },
     true, "cannot write to "},
    {"NotPermitted", [](DiskModel& d) { d.refuseOpen = "progress.db"; }, false, "cannot read "},
    {"ReadsFail", [](DiskModel& d) { d.failReads = SQLITE_IOERR_READ; }, false, "cannot read "},
};

class StoreStartTrouble : public ::testing::TestWithParam<StartTrouble> {
protected:
    TempDir dir;
    CapturedLog out;
    fs::path file = dir.path / "progress.db";
};

TEST_P(StoreStartTrouble, KeepsTheFileUntouchedPlaysWhatItCouldReadAndTriesAgain) {
    writeGood(dir.path);
    const std::string bytes = readBytes(file);
    {
        DiskModel disk;
        GetParam().make(disk);
        auto store = Store::open(dir.path, out.log);
        EXPECT_EQ(store->all(), GetParam().readable ? kGood : Entries{});
        EXPECT_EQ(store->unread(), !GetParam().readable);
        EXPECT_FALSE(store->wasReset());
        EXPECT_TRUE(store->savesFailing());
        ASSERT_EQ(out.lines.size(), 1u);
        EXPECT_TRUE(contains(out.lines[0], "store: " + std::string(GetParam().says) + file.string())) << out.lines[0];
        store->set("Gem", 13);
        store->retry();  // still in trouble
        EXPECT_EQ(readBytes(file), bytes);

        disk = DiskModel::Faults{};
        store->retry();
        // A file read in full gets the changes once it can be written; one never read is
        // never written over.
        EXPECT_EQ(store->persistent(), GetParam().readable);
        store.reset();
        EXPECT_EQ(contains(out.lines.back(), "could not save Gem"), !GetParam().readable) << out.lines.back();
    }
    EXPECT_FALSE(fs::exists(plus(file, ".damaged-1")));
    auto next = Store::open(dir.path, out.log);
    EXPECT_EQ(next->all(), GetParam().readable ? (Entries{{"Gem", 13}, {"Level", 5}}) : kGood);
}

INSTANTIATE_TEST_SUITE_P(, StoreStartTrouble, ::testing::ValuesIn(kStartTroubles),
                         [](const auto& p) { return std::string(p.param.name); });

// What a changed file now does: each kind of change is moved aside and said, or leaves the
// values exactly as they were (a bit of unused space); never another value.
TEST(StoreSeal, EveryFlippedBitAndACutByteIsFoundOrHarmless) {
    TempDir dir;
    const fs::path file = dir.path / "progress.db";
    writeGood(dir.path);
    const std::string good = readBytes(file);
    int damaged = 0, harmless = 0, leftAlone = 0;
    auto judge = [&](const std::string& bytes, const std::string& what) {
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        writeBytes(file, bytes);
        CapturedLog out;
        auto store = Store::open(dir.path, out.log);
        if (store->wasReset()) {
            ++damaged;
            EXPECT_EQ(readBytes(plus(file, ".damaged-1")), bytes) << what;
            EXPECT_TRUE(contains(out.lines.at(0), " is damaged (")) << what;
        } else if (!store->persistent()) {
            ++leftAlone;  // a layout number turned into a newer one
            EXPECT_TRUE(store->all().empty()) << what;
        } else {
            ++harmless;
            EXPECT_EQ(store->all(), kGood) << what << ": " << (out.lines.empty() ? "" : out.lines[0]);
        }
    };
    judge(good.substr(0, good.size() - 1), "cut by one byte");
    EXPECT_EQ(damaged, 1) << "a cut file is damage";
    constexpr size_t kEvery = 89;  // bits apart: a spread over every page, in a few seconds
    for (size_t bit = 0; bit < good.size() * 8; bit += kEvery) {
        std::string flipped = good;
        flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
        judge(flipped, "bit " + std::to_string(bit));
    }
    std::cout << "[ figures  ] " << good.size() << "-byte file, " << (good.size() * 8 + kEvery - 1) / kEvery
              << " flips: " << damaged - 1 << " found and moved aside, " << harmless << " harmless, " << leftAlone
              << " left alone as a newer layout\n";
}

TEST(StoreSeal, ALogWrittenForAnotherFileIsSetAsideAndTheFileKept) {
    TempDir ours, theirs;
    writeGood(ours.path);
    CapturedLog out;
    {
        auto other = Store::open(theirs.path, out.log);
        other->set("Level", 19);
        other->set("Gem", 900);
        // Its log still holds the commits while it is open.
        writeBytes(ours.path / "progress.db-wal", readBytes(theirs.path / "progress.db-wal"));
    }
    const std::string log = readBytes(ours.path / "progress.db-wal");
    ASSERT_FALSE(log.empty());
    auto store = Store::open(ours.path, out.log);
    EXPECT_EQ(store->all(), kGood);
    EXPECT_TRUE(store->persistent());
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_TRUE(contains(out.lines[0], "does not belong to it (")) << out.lines[0];
    EXPECT_EQ(readBytes(ours.path / "progress.db.damaged-1-wal"), log);
}

TEST(StoreTransaction, WritesMadeTogetherReachTheDiskTogetherOrNotAtAll) {
    TempDir dir;
    DiskModel disk;
    CapturedLog out;
    auto store = Store::open(dir.path, out.log);
    store->set("Gem", 100);
    std::vector<std::pair<std::string, bool>> seen;
    store->observeSaves([&](std::string_view key, int32_t, bool committed) { seen.emplace_back(key, committed); });
    {
        Store::Transaction together(*store);
        store->add("Gem", -10);
        EXPECT_EQ(store->get("Gem"), 90) << "reads see it at once";
        EXPECT_EQ(savedIn(store->file()), (Entries{{"Gem", 100}})) << "the file only once it ends";
        store->set("Speed", 1);
    }
    EXPECT_EQ(savedIn(store->file()), (Entries{{"Gem", 90}, {"Speed", 1}}));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FALSE(seen[0].second || seen[1].second) << "one commit for both";

    disk.failWrites = SQLITE_FULL;
    {
        Store::Transaction together(*store);
        store->add("Gem", -30);
        store->set("Speed", 2);
    }
    disk.failWrites = SQLITE_OK;
    store->set("Cash", 1);  // the next commit takes both along, still together
    EXPECT_EQ(savedIn(store->file()), (Entries{{"Cash", 1}, {"Gem", 60}, {"Speed", 2}}));
}

TEST(StoreSaturation, SumsStopAtTheBoundsInsteadOfWrapping) {
    struct Case {
        int32_t start;
        int64_t delta;
        int32_t result;
    };
    for (const Case& c : {Case{kMax - 1, 1, kMax}, Case{kMax, 1, kMax}, Case{kMax - 3, 15 * 4, kMax},
                          Case{kMin, -1, kMin}, Case{0, int64_t{kMax} * 4, kMax}, Case{5, -7, -2}}) {
        auto store = Store::inMemory();
        store->set("Gem", c.start);
        store->add("Gem", c.delta);
        EXPECT_EQ(store->get("Gem"), c.result) << c.start << " + " << c.delta;
    }
}

TEST(StoreLog, StaysSmallAndTheLastWritesAreTriedAgainAtExit) {
    TempDir dir;
    DiskModel disk;
    CapturedLog out;
    auto store = Store::open(dir.path, out.log);
    store->setDurable("Speed");
    for (int i = 0; i < 200; ++i) store->set("Grass", i);
    const fs::path wal = plus(store->file(), "-wal");
    EXPECT_GT(fs::file_size(wal), 0u);
    for (int s = 0; s < Store::kCheckpointSeconds; ++s) store->retry();
    EXPECT_EQ(fs::file_size(wal), 0u) << "emptied into the file on the timer";

    disk.failWrites = SQLITE_FULL;
    store->set("Speed", 3);
    store->set("Gem", 40);
    store->close();  // still full: said once, naming what is lost
    ASSERT_EQ(out.lines.size(), 2u);
    EXPECT_TRUE(contains(out.lines[1], "store: could not save Gem, Speed to ")) << out.lines[1];
    disk.failWrites = SQLITE_OK;
    store.reset();  // the last try gets through
    EXPECT_EQ(out.lines.size(), 2u);
    EXPECT_EQ(savedIn(dir.path / "progress.db"), (Entries{{"Gem", 40}, {"Grass", 199}, {"Speed", 3}}));
}

// A real disk of 64 KiB, where this process may mount one.
struct SmallDisk {
    TempDir dir;
    bool mounted = false;
    explicit SmallDisk(const char* size) {
        mounted = ::mount("tmpfs", dir.path.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted) ::umount2(dir.path.c_str(), MNT_DETACH);
    }
    // Takes every free block.
    void fill() {
        std::ofstream f(dir.path / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (f.write(block.data(), block.size())) {
        }
    }
    void free() { fs::remove(dir.path / "filler"); }
};

TEST(StoreSmallDisk, AFullDiskAtStartKeepsTheProgressAndAFullLogIsCheckpointed) {
    SmallDisk disk("64k");
    if (!disk.mounted) GTEST_SKIP() << "cannot mount a small disk here";
    const fs::path file = disk.dir.path / "progress.db";
    writeGood(disk.dir.path);
    const std::string bytes = readBytes(file);
    disk.fill();
    CapturedLog out;
    {
        auto store = Store::open(disk.dir.path, out.log);
        EXPECT_EQ(store->all(), kGood) << (out.lines.empty() ? "" : out.lines[0]);
        EXPECT_FALSE(store->wasReset());
        EXPECT_EQ(readBytes(file), bytes);
        disk.free();
        store->set("Speed", 1);
        store->retry();
        EXPECT_TRUE(store->persistent()) << "written once there is room again";
    }
    EXPECT_FALSE(fs::exists(plus(file, ".damaged-1")));
    EXPECT_EQ(Store::open(disk.dir.path, out.log)->all(), (Entries{{"Gem", 3}, {"Level", 5}, {"Speed", 1}}));

    // A log grown by many commits fills the disk: a checkpoint gives its room back.
    auto store = Store::open(disk.dir.path, out.log);
    out.lines.clear();
    for (int i = 0; i < 40; ++i) store->set("Key" + std::to_string(i), i);
    disk.fill();
    int failed = 0;
    for (int i = 0; i < 200; ++i) {
        store->set("Grass", i);
        failed += store->hasUnsaved();
    }
    store->set("Speed", 2);
    store.reset();
    EXPECT_EQ(failed, 0) << out.lines.size() << " lines, first: " << (out.lines.empty() ? "" : out.lines[0]);
    EXPECT_EQ(Store::open(disk.dir.path, out.log)->get("Speed"), 2);
}

}  // namespace
}  // namespace hr::test
