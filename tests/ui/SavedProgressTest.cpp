// What the screens do with the saved progress: a purchase and each unit turned into a gem reach
// the file in one commit, and the menu says, for as long as it lasts, that nothing is saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "LevelFixture.h"
#include "levelflow/StoredKeys.h"
#include "platform/store/StoreTestSupport.h"

namespace hr {
namespace {

namespace fs = std::filesystem;
using test::LevelFixture;
using Folder = test::TempDir;

// The keys of each commit to the file, in order.
struct Commits {
    std::vector<std::set<std::string>> list;
    bool open = false;
    void watch(Store& store) {
        store.observeSaves([this](std::string_view key, int32_t, bool committed) {
            if (committed) {
                open = false;
                return;
            }
            if (!open) list.emplace_back();
            open = true;
            list.back().emplace(key);
        });
    }
};

TEST(SavedProgress, APurchaseAndEachUnitTurnedIntoAGemReachTheFileInOneCommit) {
    Folder dir;
    Log log;
    log.setEcho(false);
    LevelFixture level;
    level.store = Store::open(dir.path, log);
    level.engine.setStore(level.store.get());
    level.store->set(keys::Gem, 1000);
    level.frames(1);
    Commits commits;
    commits.watch(*level.store);

    level.ui().buybtnbool();
    level.ui().Speedbuybtn();
    using Keys = std::set<std::string>;
    EXPECT_EQ(commits.list, (std::vector<Keys>{{"Gem", "Speed"}}));

    level.until(2.5);
    level.ui().playbtn();
    level.store->set(keys::Cash, 2);
    commits.list.clear();
    level.manager().LevelDoneFunction();
    level.seconds(9);
    EXPECT_EQ(commits.list, (std::vector<Keys>{{"Level"}, {"Cash", "Gem"}, {"Cash", "Gem"}}));
    level.store.reset();
    level.store = Store::open(dir.path, log);
    EXPECT_EQ(level.store->get(keys::Gem), 992);
    EXPECT_EQ(level.store->get(keys::Speed), 1);
}

TEST(SavedProgress, TheMenuSaysNothingIsSavedForAsLongAsThatLasts) {
    Folder dir;
    const fs::path plain = dir.path / "plain";
    std::ofstream(plain) << "a file where the folder should be";
    Log log;
    log.setEcho(false);
    LevelFixture level;
    level.store = Store::open(plain / "saves", log);
    level.engine.setStore(level.store.get());
    level.seconds(30);
    SceneObject* notice = level.scene().find("Save Notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeSelf()) << "still there long after the start";
    EXPECT_EQ(notice->getComponent<TextLabel>()->text, kNotSavedNotice);
    EXPECT_EQ(notice->parent(), &level.object("MainMenu")) << "it goes and comes with the menu";

    fs::remove(plain);  // the folder can be made now
    level.store->retry();
    EXPECT_TRUE(level.store->persistent());
    level.frames(1);
    EXPECT_FALSE(notice->activeSelf()) << "gone once the changes are on the disk";

    LevelFixture healthy;
    healthy.seconds(3);
    EXPECT_EQ(healthy.scene().find("Save Notice"), nullptr) << "a store in good health leaves the scene alone";
}

}  // namespace
}  // namespace hr
