// Reading, writing and keeping values, in memory and on disk.
#include <cstdint>
#include <functional>
#include <limits>

#include "ScopedEnv.h"
#include "platform/store/Store.h"
#include "platform/store/StoreTestSupport.h"

namespace hr::test {
namespace {

using Entries = std::vector<std::pair<std::string, int32_t>>;

struct Variant {
    const char* name;
    bool onDisk;
};

class StoreVariants : public ::testing::TestWithParam<Variant> {
protected:
    // On disk, the store opens in dir and logs to out; in memory it touches neither. The test body
    // holds the returned pointer, so the store closes before the fixture destroys out and dir.
    std::unique_ptr<Store> make() { return GetParam().onDisk ? Store::open(dir.path, out.log) : Store::inMemory(); }
    TempDir dir;
    CapturedLog out;
};

TEST_P(StoreVariants, ReadsBackWhatWasWrittenAndZeroForTheRest) {
    auto store = make();
    EXPECT_EQ(store->get("Level"), 0);
    EXPECT_TRUE(store->all().empty());

    // Cash is written twice, kMax and then 250. Grass is written as 0 and must still show up in
    // all(), while Capacity, never written, reads as 0 without being listed.
    const Entries writes = {{"Level", 3}, {"Cash", kMax}, {"Gem", kMin},      {"Speed", -1},
                            {"Grass", 0}, {"Cash", 250},  {"Power", kMin + 1}};
    for (auto& [k, v] : writes) store->set(k, v);

    EXPECT_EQ(store->get("Cash"), 250) << "the last write wins";
    EXPECT_EQ(store->get("Gem"), kMin);
    EXPECT_EQ(store->get("Capacity"), 0);
    EXPECT_EQ(store->get("cash"), 0) << "keys are case-sensitive";
    // Sorted by key, not by time of writing: Level was written first and comes fourth.
    const Entries expected = {{"Cash", 250}, {"Gem", kMin},       {"Grass", 0},
                              {"Level", 3},  {"Power", kMin + 1}, {"Speed", -1}};
    EXPECT_EQ(store->all(), expected);
    EXPECT_EQ(store->persistent(), GetParam().onDisk);
    EXPECT_TRUE(out.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(, StoreVariants, ::testing::Values(Variant{"InMemory", false}, Variant{"OnDisk", true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(StoreFile, ValuesSurviveClosingAndReopening) {
    TempDir dir;
    CapturedLog out;
    const fs::path data = dir.path / "nested" / "data";  // created on demand
    const Entries expected = {{"Cash", kMax}, {"Gem", kMin}, {"Level", 12}, {"Speed", -7}};
    {
        auto store = Store::open(data, out.log);
        EXPECT_EQ(store->file(), data / "progress.db");
        store->set("Level", 11);
        for (auto& [k, v] : expected) store->set(k, v);
        // Checked while the store is still open, so a write that waited for the destructor would
        // fail here.
        EXPECT_EQ(savedIn(store->file()), expected) << "each write is on disk at once";
    }
    // Two rounds, because the second sees what the first left behind after setting an unchanged
    // value and closing.
    for (int reopen = 0; reopen < 2; ++reopen) {
        auto store = Store::open(data, out.log);
        EXPECT_EQ(store->all(), expected);
        EXPECT_EQ(store->get("Gem"), kMin);
        store->set("Gem", kMin);  // unchanged: nothing to do, nothing lost
    }
    // Same folder as above but another file name, so none of the four values may appear.
    auto settings = Store::open(data, out.log, "settings.db");
    EXPECT_TRUE(settings->all().empty()) << "each file is its own store";
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(out.lines.empty()) << out.lines.front();
}

TEST(StoreFile, KeepsKeysThatLookLikeSqlOrOddBytes) {
    TempDir dir;
    CapturedLog out;
    // The explicit length 3 keeps the zero byte inside the key. Built from the bare literal, the
    // string would stop at "a" and collide with the key that holds 5.
    const Entries keys = {{"", 1},
                          {"it's", 2},
                          {"Robert'); DROP TABLE entries; --", 3},
                          {std::string("a\0b", 3), 4},
                          {"a", 5},
                          {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87", 6},
                          {std::string(2000, 'k'), 7}};
    {
        auto store = Store::open(dir.path, out.log);
        for (auto& [k, v] : keys) store->set(k, v);
        EXPECT_EQ(store->get(std::string_view("a\0b", 3)), 4);
        EXPECT_EQ(store->get("a"), 5);
    }
    auto store = Store::open(dir.path, out.log);
    Entries expected = keys;
    // std::string compares bytes as unsigned, and all() must agree: "a" comes before "a\0b", which
    // it begins, and the key starting with byte 0xd0 comes last.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(store->all(), expected);
    EXPECT_TRUE(out.lines.empty()) << out.lines.front();
}

TEST(StoreFile, AFolderNamedLikeAUriIsJustAFolder) {
    // In an SQLite URI the text after ? is read as parameters and the text after # as a fragment,
    // so names like these would lead somewhere other than the folder they spell.
    for (const char* name : {"file:q", "file:q?mode=memory", "file:q?vfs=unix-none", "file:q#top", "file::memory:"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        CapturedLog out;
        WorkingFolder here(dir.path);
        // The name is relative, so it resolves inside the working folder set above. The temporary
        // store closes at the end of this statement, and the next line has to read the value back
        // from disk.
        Store::open(name, out.log)->set("Level", 5);
        EXPECT_EQ(Store::open(name, out.log)->get("Level"), 5);

        std::vector<fs::path> made;
        for (const auto& e : fs::recursive_directory_iterator(dir.path)) made.push_back(e.path());
        std::sort(made.begin(), made.end());
        const fs::path file = dir.path / name / "progress.db";
        EXPECT_EQ(savedIn(file), (Entries{{"Level", 5}}));
        // In sorted order a folder precedes its contents, so a stray entry such as "file:q" beside
        // "file:q?mode=memory" would take the front place. The loop below catches strays that sort
        // later.
        EXPECT_EQ(made.front(), dir.path / name) << "nothing written beside the named folder";
        for (const fs::path& p : made) EXPECT_TRUE(p == dir.path / name || p.parent_path() == dir.path / name) << p;
        EXPECT_TRUE(out.lines.empty()) << out.lines.front();
    }
}

TEST(StoreDefaultDataDir, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/srv/data", "/srv/data/hayrush"},
        {"/srv/data/", "/srv/data/hayrush"},
        {nullptr, "/home/player/.local/share/hayrush"},
        {"", "/home/player/.local/share/hayrush"},
        {"relative/data", "/home/player/.local/share/hayrush"},  // not absolute: ignored
    };
    // HOME is fixed for the whole test, so the fallback cases do not depend on who runs it. A null
    // xdg stands for an unset variable, which must act like an empty one.
    EnvVar home("HOME", "/home/player");
    for (const Case& c : cases) {
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(Store::defaultDataDir(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
}  // namespace hr::test
