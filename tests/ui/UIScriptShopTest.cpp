// The upgrade shop: the restore at every level start, buying one step at a time with gems,
// the price labels, step images and buy buttons, and the camera and vehicle poses.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "UIScriptAccess.h"
#include "levelflow/StoredKeys.h"
#include "ui/UpgradeTables.h"

namespace hr {
namespace {

using test::LevelFixture;

// A snapshot of the vehicle's tuning, so that one comparison covers a whole set of values and can
// be repeated after a press. Equality is exact, floats included, because the values should come
// unchanged from the tables.
struct Tuning {
    float movespeed, inimovespeed, rotatespeed, inirotatespeed;
    int32_t capacity, capacitymax;
    float powerspeed, powerrotation;
    friend bool operator==(const Tuning&, const Tuning&) = default;
};

// GoogleTest finds this through the type's namespace and prints readable figures when a comparison
// fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Tuning& t) {
    return os << "speed " << t.movespeed << "/" << t.inimovespeed << " turn " << t.rotatespeed << "/"
              << t.inirotatespeed << " capacity " << t.capacity << "+" << t.capacitymax << " power " << t.powerspeed
              << "/" << t.powerrotation;
}

// The values are matched to Tuning by position. Most neighbours share a type, so reordering the
// fields in one place alone would still compile and compare the wrong figures.
Tuning tuningOf(const PlayerScript& p) {
    return {p.movespeed, p.inimovespeed, p.rotatespeed, p.inirotatespeed,
            p.capacity,  p.capacitymax,  p.powerspeed,  p.powerrotation};
}

// The position in these two arrays is the track number that press() takes, and the purchase test
// orders its expected values the same way: 0 Speed, 1 Capacity, 2 Power.
const char* const kTracks[] = {"Speed", "Capacity", "Power"};
const std::string_view kKeys[] = {keys::Speed, keys::Capacity, keys::Power};

// Reads the shop as the player sees it, through scene objects whose names are built from the track
// name, such as "Speed Price" or "Power Step 3". It holds a reference, so the level must outlive
// it.
struct Shop {
    LevelFixture& level;
    std::string price(const char* track) {
        return level.object(std::string(track) + " Price").getComponent<TextLabel>()->text;
    }
    // Counts the images that show the unlocked sprite, wherever they are in the row. The count
    // alone would accept a gap, which is why stepUnlocked() checks single positions.
    int unlocked(const char* track) {
        int n = 0;
        for (int i = 1; i <= 8; ++i)
            n += level.object(std::string(track) + " Step " + std::to_string(i)).getComponent<Image>()->sprite ==
                 "circle";
        return n;
    }
    // The image number starts at 0 and the object names at 1, so image 0 is "Step 1".
    bool stepUnlocked(const char* track, int image) {
        return level.object(std::string(track) + " Step " + std::to_string(image + 1)).getComponent<Image>()->sprite ==
               "circle";
    }
    Button& buy(const char* track) { return *level.object(std::string(track) + " Buy").getComponent<Button>(); }
    std::string buyWords(const char* track) {
        return level.object(std::string(track) + " Buy").getComponent<TextLabel>()->text;
    }
    // A tap as the shop receives it: buybtnbool() clears the lock, then the track's handler runs
    // and sets the lock again, whether or not it buys. Leaving out the first call makes the
    // handler do nothing.
    void press(int track) {
        level.ui().buybtnbool();
        if (track == 0) level.ui().Speedbuybtn();
        if (track == 1) level.ui().Capacitybuybtn();
        if (track == 2) level.ui().powerbuybtn();
    }
    int32_t stored(std::string_view key) { return level.store->get(key); }
};

// Gives the fixture a function that fills the store before the level starts, so the restore
// already sees these values. The list is copied into a vector because the array behind an
// initializer_list is gone once the call's statement ends. The keys stay views and need text that
// lives on, as the key constants do.
auto storing(std::initializer_list<std::pair<std::string_view, int32_t>> values) {
    std::vector<std::pair<std::string_view, int32_t>> copy(values);
    return [copy](Store& store) {
        for (auto [key, value] : copy) store.set(key, value);
    };
}

TEST(ShopRestore, EveryStepOfEveryTrackComesBackAtTheStart) {
    for (int s = 0; s <= 8; ++s) {
        // All three tracks are set to the same step, so nine levels cover every row of every
        // table.
        LevelFixture level(1, storing({{keys::Speed, s}, {keys::Capacity, s}, {keys::Power, s}}));
        Shop shop{level};
        const auto& speed = upgrades::kSpeed[s];
        const auto& cap = upgrades::kCapacity[s];
        const auto& power = upgrades::kPower[s];
        // Speed and turning each appear twice, as current and initial value. Power comes from the
        // atStart column, which differs from what a purchase gives.
        EXPECT_EQ(tuningOf(level.vehicle()), (Tuning{speed.speed, speed.speed, speed.turning, speed.turning,
                                                     cap.capacity, cap.capacitymax, power.atStart, power.rotation}))
            << "step " << s;
        for (const char* track : kTracks) {
            // The label shows the price of the next step: with s = 0 that is kPrice[0]. After step
            // 8 there is no next one, so the table is not read and "MAX" is expected.
            EXPECT_EQ(shop.price(track), s == 8 ? "MAX" : std::to_string(upgrades::kPrice[s])) << track << " " << s;
            EXPECT_EQ(shop.unlocked(track), s) << track;
            // With exactly s images unlocked and the first s among them, the remaining ones must
            // be locked.
            for (int i = 0; i < s; ++i) EXPECT_TRUE(shop.stepUnlocked(track, i)) << "images 0 to s - 1";
        }
    }
}

TEST(ShopRestore, TheTablesAsTheShopGivesThem) {
    // Spot values straight from the design, single precision where it matters.
    EXPECT_EQ(upgrades::kSpeed[6].turning, 6.3f);
    EXPECT_EQ(upgrades::kSpeed[7].turning, 6.6f);
    EXPECT_EQ(upgrades::kPower[6].rotation, 3.2f);
    // The two power columns differ in both directions: at step 1 the start gives more than the
    // purchase, at step 7 less.
    EXPECT_EQ(upgrades::kPower[1].atStart, 100);
    EXPECT_EQ(upgrades::kPower[1].onPurchase, 80);
    EXPECT_EQ(upgrades::kPower[7].atStart, 170);
    EXPECT_EQ(upgrades::kPower[7].onPurchase, 180);
    int whole = 0;
    for (int32_t p : upgrades::kPrice) whole += p;
    EXPECT_EQ(whole, 860) << "a whole track";
    // The load limit is the sum of both stacks, 150 pieces at the last step.
    EXPECT_EQ(upgrades::kCapacity[8].capacity + upgrades::kCapacity[8].capacitymax, 150);
}

TEST(ShopRestore, AStepOutsideTheTableIsLeftAloneAndCannotBeBought) {
    // One past the last step, one below the first, and a value far outside.
    const int32_t outside[] = {9, -1, 1000};
    for (int32_t bad : outside) {
        LevelFixture level(1, storing({{keys::Capacity, bad}, {keys::Gem, 1000}}));
        Shop shop{level};
        PlayerScript& p = level.vehicle();
        // No table row is applied, so the vehicle and the label keep what the scene file gave
        // them.
        EXPECT_EQ(p.capacity, 17) << "the scene's value, for stored " << bad;
        EXPECT_EQ(p.capacitymax, 3);
        EXPECT_EQ(shop.price("Capacity"), test::kSceneLabel);
        EXPECT_EQ(shop.unlocked("Capacity"), 0);
        EXPECT_EQ(p.movespeed, 150) << "the other tracks restore as usual";
        EXPECT_FALSE(shop.buy("Capacity").interactable);
        shop.press(1);
        // The odd value is neither corrected nor counted up, and no gems are taken; the press does
        // no more than set the lock again.
        EXPECT_EQ(shop.stored(keys::Capacity), bad);
        EXPECT_EQ(shop.stored(keys::Gem), 1000);
        EXPECT_TRUE(UIScriptAccess{level.ui()}.buttonb());
    }
}

TEST(ShopPurchase, AThousandGemsBuyExactlyOneStep) {
    // Enough for the whole track, which costs 860, so stopping after one step is due to the lock
    // and not to an empty purse.
    LevelFixture level(1, storing({{keys::Gem, 1000}}));
    Shop shop{level};
    level.sounds.clear();
    level.haptics.clear();
    shop.press(0);
    EXPECT_EQ(shop.stored(keys::Gem), 990);
    EXPECT_EQ(shop.stored(keys::Speed), 1);
    const Tuning t = tuningOf(level.vehicle());
    EXPECT_EQ(t.movespeed, 180);
    EXPECT_EQ(t.inimovespeed, 180);
    // Current and initial values are both raised, so the vehicle drives differently at once and
    // not just after the next start.
    EXPECT_EQ(t.rotatespeed, 4.5f);
    EXPECT_EQ(t.inirotatespeed, 4.5f);
    EXPECT_EQ(shop.price("Speed"), "30");
    EXPECT_TRUE(shop.stepUnlocked("Speed", 0));
    EXPECT_EQ(shop.unlocked("Speed"), 1);
    EXPECT_EQ(level.sounds, std::vector<std::string>{"upgrade@UI"});
    EXPECT_EQ(level.haptics, std::vector<HapticPattern>{HapticPattern::RigidImpact});
    EXPECT_TRUE(level.object("UpgradeFx").getComponent<ParticleEffect>()->isEmitting());

    // Without the lock cleared a second press buys nothing, sounds nothing.
    level.ui().Speedbuybtn();
    // 1000 - 10 = 990 still stands; the press after it clears the lock and pays 30, which leaves
    // 960.
    EXPECT_EQ(shop.stored(keys::Gem), 990);
    EXPECT_EQ(shop.stored(keys::Speed), 1);
    EXPECT_EQ(level.sounds.size(), 1u);
    shop.press(0);
    EXPECT_EQ(shop.stored(keys::Gem), 960);
    EXPECT_EQ(shop.stored(keys::Speed), 2);
}

TEST(ShopPurchase, EachStepForExactlyItsPriceAndNotOneGemLess) {
    // Three tracks of eight steps, each tried with the exact price and with one gem less. Every
    // purchase gets a fresh level, so no step depends on an earlier one.
    for (int t = 0; t < 3; ++t)
        for (int k = 0; k < 8; ++k) {
            const int32_t price = upgrades::kPrice[k];
            {
                LevelFixture level(1, storing({{kKeys[t], k}, {keys::Gem, price}}));
                Shop shop{level};
                shop.press(t);
                EXPECT_EQ(shop.stored(keys::Gem), 0) << kTracks[t] << " " << k;
                EXPECT_EQ(shop.stored(kKeys[t]), k + 1);
                // Buying the last step, k = 7, has no following price to show, so "MAX" is
                // expected and the table is not read at index 8.
                EXPECT_EQ(shop.price(kTracks[t]), k + 1 == 8 ? "MAX" : std::to_string(upgrades::kPrice[k + 1]));
                EXPECT_TRUE(shop.stepUnlocked(kTracks[t], k));
                const PlayerScript& p = level.vehicle();
                // One value per track, in track order; capacitymax is cast so that the three fit
                // one float array.
                const float got[] = {p.movespeed, static_cast<float>(p.capacitymax), p.powerspeed};
                const float want[] = {upgrades::kSpeed[k + 1].speed,
                                      static_cast<float>(upgrades::kCapacity[k + 1].capacitymax),
                                      upgrades::kPower[k + 1].onPurchase};  // Power: the purchase column
                EXPECT_EQ(got[t], want[t]) << kTracks[t] << " " << k;
            }
            {
                // For a price of 10 this is 9 gems, the largest amount that must still be refused.
                LevelFixture level(1, storing({{kKeys[t], k}, {keys::Gem, price - 1}}));
                Shop shop{level};
                level.sounds.clear();
                shop.press(t);
                EXPECT_EQ(shop.stored(keys::Gem), price - 1);
                EXPECT_EQ(shop.stored(kKeys[t]), k);
                // A refused press is silent, while a purchase plays the upgrade sound.
                EXPECT_TRUE(level.sounds.empty());
                EXPECT_TRUE(UIScriptAccess{level.ui()}.buttonb()) << "only the lock changes";
            }
        }
}

TEST(ShopPurchase, AtTheLastStepNothingButTheLockChanges) {
    // Gems are plentiful, so the refusal can come only from the end of the table.
    LevelFixture level(1, storing({{keys::Speed, 8}, {keys::Gem, 1000}}));
    Shop shop{level};
    EXPECT_EQ(shop.price("Speed"), "MAX");
    EXPECT_EQ(shop.unlocked("Speed"), 8);
    const Tuning before = tuningOf(level.vehicle());
    shop.press(0);
    EXPECT_EQ(shop.stored(keys::Gem), 1000);
    EXPECT_EQ(shop.stored(keys::Speed), 8);
    EXPECT_EQ(tuningOf(level.vehicle()), before);
    EXPECT_EQ(shop.price("Speed"), "MAX");
    EXPECT_TRUE(UIScriptAccess{level.ui()}.buttonb());
}

TEST(ShopPurchase, PowerStepOneGivesEightyUntilTheNextStart) {
    LevelFixture level(1, storing({{keys::Gem, 10}}));
    Shop shop{level};
    shop.press(2);
    // The purchase column applies for the rest of this scene.
    EXPECT_EQ(level.vehicle().powerspeed, 80);
    EXPECT_EQ(level.vehicle().powerrotation, 2.0f);
    level.ui().retrybtn();
    // The reload restores stored step 1 from the start column, so the same step now gives 100
    // instead of 80.
    level.frames(2);
    EXPECT_EQ(level.vehicle().powerspeed, 100) << "the start column";
    EXPECT_EQ(level.vehicle().powerrotation, 2.0f);
    EXPECT_EQ(Shop{level}.price("Power"), "30");
}

TEST(ShopPurchase, CapacityStepThreeHoldsSixtyPieces) {
    LevelFixture level(1, storing({{keys::Capacity, 2}, {keys::Gem, 50}}));
    Shop{level}.press(1);
    // 40 in the first stack and 20 in the second make the sixty.
    EXPECT_EQ(level.vehicle().capacity, 40);
    EXPECT_EQ(level.vehicle().capacitymax, 20);
    // The hay counter says "Full" from the sixtieth piece aboard, not before.
    TextLabel& hay = *level.object("HUD Hay").getComponent<TextLabel>();
    for (int i = 0; i < 59; ++i) level.vehicle().Collectibles.push_back(level.object("Tractor").ref());
    level.frames(1);
    EXPECT_NE(hay.text, "Full");
    level.vehicle().Collectibles.push_back(level.object("Tractor").ref());
    level.frames(1);
    EXPECT_EQ(hay.text, "Full");
}

TEST(ShopButtons, GreyWithAWordWhenTheNextStepIsOutOfReach) {
    // Covers two reasons for a grey button: Power has no step left, while Speed and Capacity run
    // out of gems once the first 10 are spent.
    LevelFixture level(1, storing({{keys::Gem, 10}, {keys::Power, 8}}));
    Shop shop{level};
    EXPECT_TRUE(shop.buy("Speed").interactable);
    EXPECT_EQ(shop.buyWords("Speed"), "BUY");
    EXPECT_FALSE(shop.buy("Power").interactable);
    EXPECT_EQ(shop.buyWords("Power"), "ALL BOUGHT");
    shop.press(0);  // 10 gems gone
    for (const char* track : {"Speed", "Capacity"}) {
        EXPECT_FALSE(shop.buy(track).interactable) << track;
        EXPECT_EQ(shop.buyWords(track), "NOT ENOUGH") << track;
    }
    // Gems banked while the scene runs show when the shop opens.
    level.store->set(keys::Gem, 30);
    level.ui().upgradebtn();
    EXPECT_TRUE(shop.buy("Speed").interactable);
    EXPECT_EQ(shop.buyWords("Capacity"), "BUY");
}

TEST(ShopPanel, OpensAfterTheCameraAndVehicleMoveAndClosesBack) {
    LevelFixture level;
    level.until(3.2);  // the intro is over
    // Taken once the intro has ended, since this is the framing that closing the shop must bring
    // back.
    const Vec3 framed = level.object("Main Camera").position();
    level.sounds.clear();
    level.haptics.clear();
    level.ui().upgradebtn();
    EXPECT_TRUE(level.rig().dontfollow);
    EXPECT_EQ(level.sounds, std::vector<std::string>{"click@UI"});
    EXPECT_EQ(level.haptics, std::vector<HapticPattern>{HapticPattern::RigidImpact});
    // Opening takes two stages of one second: the camera and vehicle move first, then the panel
    // slides. At 0.95 s the panel must not have started.
    level.seconds(0.95);
    EXPECT_NEAR(level.widget("UpgradeMenu").anchoredPosition.y, test::kShopClosed, 1e-3f)
        << "the panel waits for the camera";
    level.seconds(0.05);
    SceneObject& cam = level.object("Main Camera");
    SceneObject& tractor = level.object("Tractor");
    EXPECT_NEAR((cam.position() - Vec3{3, 5.7f, -23}).length(), 0, 1e-3f);
    EXPECT_NEAR(cam.localEulerAngles().x, 35, 1e-2f);
    EXPECT_NEAR(level.camera().fieldOfView, 25, 1e-3f);
    EXPECT_NEAR((tractor.position() - Vec3{3, 0.15f, -14}).length(), 0, 1e-3f);
    // Angles are read back between 0 and 360, so a turn of -90 appears as 270.
    EXPECT_NEAR(tractor.localEulerAngles().y, 270, 1e-2f) << "turned by -90";
    level.seconds(1.05);
    EXPECT_NEAR(level.widget("UpgradeMenu").anchoredPosition.y, -50, 1e-3f);

    level.ui().Closeupgrade();
    // The rig may follow again before the way back is finished; the checks a second later show
    // that the poses still end where they began.
    EXPECT_FALSE(level.rig().dontfollow) << "at once, while the tweens run";
    level.seconds(1.05);
    EXPECT_NEAR((tractor.position() - test::kVehicleStart).length(), 0, 1e-3f);
    EXPECT_NEAR(tractor.localEulerAngles().y, 0, 1e-2f);
    EXPECT_NEAR((cam.position() - framed).length(), 0, 1e-3f) << "the start of play's framing again";
    EXPECT_NEAR(cam.localEulerAngles().x, 35, 1e-2f) << "the scene's pitch";
    EXPECT_NEAR(level.camera().fieldOfView, 60, 1e-3f) << "the scene's field of view";
    EXPECT_NEAR(level.widget("UpgradeMenu").anchoredPosition.y, test::kShopClosed, 1e-3f);
}

}  // namespace
}  // namespace hr
