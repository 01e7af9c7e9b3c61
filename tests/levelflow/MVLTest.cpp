// The tuning preset: thisf puts its six values on the vehicle, over what the upgrades gave,
// until an upgrade of the same kind is bought or the scene starts again.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "levelflow/MVL.h"
#include "levelflow/StoredKeys.h"

namespace hr {
namespace {

using test::LevelFixture;

// Puts the preset on an object of its own and only fills it in. Nothing reaches the vehicle until
// the caller runs thisf().
MVL& addPreset(LevelFixture& level) {
    MVL& preset = level.scene().create("Turbo").addComponent<MVL>();
    preset.rotatespeed = 6.5f;
    preset.movespeed = 310;
    preset.capacity = 44;
    preset.capacitymax = 11;
    preset.powerspeed = 155;
    preset.powerrotation = 3.1f;
    return preset;
}

// Six preset values are checked in eight fields, because each of the two base speeds must also
// land in its ini twin. The comparisons are exact, so the numbers here must match addPreset digit
// for digit.
void expectPreset(const PlayerScript& p, const char* when) {
    EXPECT_EQ(p.movespeed, 310) << when;
    EXPECT_EQ(p.inimovespeed, 310) << when;
    EXPECT_EQ(p.rotatespeed, 6.5f) << when;
    EXPECT_EQ(p.inirotatespeed, 6.5f) << when;
    EXPECT_EQ(p.capacity, 44) << when;
    EXPECT_EQ(p.capacitymax, 11) << when;
    EXPECT_EQ(p.powerspeed, 155) << when;
    EXPECT_EQ(p.powerrotation, 3.1f) << when;
}

TEST(TuningPreset, CopiesItsValuesAndTwiceIsLikeOnce) {
    LevelFixture level(1, [](Store& s) { s.set(keys::Speed, 3); });
    MVL& preset = addPreset(level);
    preset.thisf();
    expectPreset(level.vehicle(), "once");
    preset.thisf();
    expectPreset(level.vehicle(), "twice");
    EXPECT_EQ(level.store->get(keys::Speed), 3) << "the store is not touched";
}

// Buying capacity moves both of its fields together: capacity goes from the preset's 44 to 30 and
// capacitymax from 11 to 0.
TEST(TuningPreset, APurchaseReplacesOnlyItsOwnKind) {
    LevelFixture level(1, [](Store& s) { s.set(keys::Gem, 100); });
    addPreset(level).thisf();
    level.ui().buybtnbool();
    level.ui().Capacitybuybtn();
    const PlayerScript& p = level.vehicle();
    EXPECT_EQ(p.capacity, 30);
    EXPECT_EQ(p.capacitymax, 0);
    EXPECT_EQ(p.movespeed, 310) << "speed and power keep the preset";
    EXPECT_EQ(p.inirotatespeed, 6.5f);
    EXPECT_EQ(p.powerspeed, 155);
}

// The stored Power step of 2 comes back as powerspeed 120 in place of 155, while speed and
// capacity, with nothing stored, return to 150 and 20. The vehicle is fetched again after the two
// frames, not held across the restart.
TEST(TuningPreset, ANewSceneGivesTheStoredStepsBack) {
    LevelFixture level(1, [](Store& s) { s.set(keys::Power, 2); });
    addPreset(level).thisf();
    level.ui().retrybtn();
    level.frames(2);
    EXPECT_EQ(level.vehicle().movespeed, 150);
    EXPECT_EQ(level.vehicle().powerspeed, 120);
    EXPECT_EQ(level.vehicle().capacity, 20);
}

}  // namespace
}  // namespace hr
