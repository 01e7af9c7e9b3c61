/*
 * Checks what the vehicle does when it touches grass patches, loose pieces and zones, using a
 * fresh simulated level for each test or table case. Some tests move the vehicle or a piece and
 * let frames run, so the engine itself reports the contacts. Others call the trigger hooks
 * directly, mostly with the vehicle parked at kFarAway, so that the contact under test is the one
 * made by hand. Results are read from tags, drive factors, stored values, spawned copies and
 * haptic counts, with PlayerScriptAccess giving the zone and fire flags. Timed effects are checked
 * shortly before and shortly after they are due.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "HarvestFixture.h"
#include "levelflow/StoredKeys.h"
#include "platform/animation/AnimationController.h"
#include "vehicle/PlayerScriptAccess.h"

namespace hr {
namespace {

using test::HarvestFixture;
using test::kFarAway;

// Builds a bare trigger box carrying the given tag, for handing to the trigger hooks. The default
// position keeps it away from the patches these tests place around x 30, z 30.
SceneObject& tagged(HarvestFixture& f, const std::string& tag, Vec3 at = {-40, 0, 40}) {
    SceneObject& o = f.s->create(tag + " object");
    o.setTag(tag);
    o.setPosition(at);
    o.addComponent<BoxCollider>().setTrigger(true);
    return o;
}

// The result is dereferenced unchecked, so the object must still own its BoxCollider; a cut patch
// loses it about 1 s after the cut.
Collider& colliderOf(SceneObject& o) { return *o.getComponent<BoxCollider>(); }

TEST(FieldContacts, APatchIsCutOnceAndLosesItsCollider1sLater) {
    HarvestFixture f;
    SceneObject& patch = f.patch("Patch", {0, 0, 6});
    f.driveTo(kFarAway);
    f.frames(2);
    f.driveTo({0, 0, 6});
    while (patch.compareTag("Grass") && f.now() < 1) f.frames(1);
    // The loop above ends either on the cut or after 1 s without one, and the tag assertion below
    // tells which. The time is accurate to one frame, hence the 0.05 s margins around the 1 s
    // removal further down.
    double cut = f.now();
    ASSERT_EQ(patch.tag(), "CollectedGrass");
    EXPECT_EQ(f.copiesOf("Hay").size(), 1u);
    EXPECT_EQ(f.ps->movespeed, 80);
    EXPECT_EQ(f.ps->rotatespeed, 1.5f);

    // Out and back in while the collider is still there: no second cut.
    f.driveTo(kFarAway);
    f.frames(3);
    f.driveTo({0, 0, 6});
    f.until(cut + 0.95);
    EXPECT_NE(patch.getComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(f.copiesOf("Hay").size(), 1u);
    f.until(cut + 1.05);
    EXPECT_EQ(patch.getComponent<BoxCollider>(), nullptr) << "the collider that touched the vehicle is gone";
    EXPECT_TRUE(patch.getComponent<GrassScript>()) << "the patch itself stays";
}

// A controller with both cut states, so that only its name tells the two apart.
void addMeadowController() {
    std::string error;
    auto meadow = AnimationController::parse(nlohmann::json::parse(R"({"states": {
            "RedGrassAnim": {"length": 0.3, "tracks": [{"path": "", "scale": [[0, 1, 1, 1], [0.3, 1, 0.1, 1]]}]},
            "MushroonAnim": {"length": 0.3, "tracks": [{"path": "", "scale": [[0, 1, 1, 1], [0.3, 1, 0.1, 1]]}]}}})"),
                                             "Meadow", "Meadow", error);
    // A failed ASSERT leaves just this helper, not the calling test, which would go on without the
    // controller.
    ASSERT_TRUE(meadow) << error;
    AnimationLibrary::shared().add(meadow);
}

TEST(FieldContacts, APatchWhoseControllerIsNamedMushroomPlaysTheMushroomCut) {
    struct Case {
        const char* controller;
        const char* state;
    };
    // Meadow holds both states yet must play RedGrassAnim, so having a MushroonAnim state is not
    // enough to select it. The state names must match the controller's spelling exactly.
    const Case cases[] = {{"Mushroom", "MushroonAnim"}, {"RedGrass", "RedGrassAnim"}, {"Meadow", "RedGrassAnim"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        HarvestFixture f;
        addMeadowController();
        f.driveTo(kFarAway);
        f.frames(2);
        SceneObject& patch = f.patch("Patch", {30, 0, 30}, c.controller);
        f.ps->triggerEnter(colliderOf(patch));
        EXPECT_EQ(patch.getComponent<Animator>()->currentState(0), c.state);
    }
}

TEST(FieldContacts, AThrownPieceLandsWithin2UnitsOfItsPatchAtHeight003) {
    HarvestFixture f;
    f.driveTo(kFarAway);
    // A turned vehicle makes the rotation check below meaningful; with no turn, a piece left at
    // the identity rotation would pass too.
    f.tractor->setEulerAngles({0, 30, 0});
    f.frames(2);
    const int kPatches = 100;
    std::vector<Vec3> at;
    for (int i = 0; i < kPatches; ++i) {
        // Lays out a 10 by 10 grid with 6 units between neighbours: i = 37 gives x = 7 * 6 - 30 =
        // 12 and z = 3 * 6 + 10 = 28.
        at.push_back({static_cast<float>(i % 10) * 6 - 30, 0, static_cast<float>(i / 10) * 6 + 10});
        SceneObject& patch = f.patch("Patch" + std::to_string(i), at.back());
        f.ps->triggerEnter(colliderOf(patch));
    }
    // Piece i is later measured against patch i, so the copies have to come back in the order the
    // patches were cut.
    auto pieces = f.copiesOf("Hay");
    ASSERT_EQ(pieces.size(), static_cast<size_t>(kPatches));
    Quat q = pieces[0]->rotation(), v = f.tractor->rotation();
    // q and -q describe the same rotation, so the absolute value of the dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(q.x * v.x + q.y * v.y + q.z * v.z + q.w * v.w), 1, 1e-5) << "made with the vehicle's rotation";
    f.seconds(0.6);
    float farthest = 0;
    for (int i = 0; i < kPatches; ++i) {
        SceneObject* p = pieces[i];
        EXPECT_EQ(p->parent(), f.holder);
        Vec3 local = p->localPosition();
        EXPECT_FLOAT_EQ(local.y, 0.03f);
        float d = std::hypot(local.x - at[i].x, local.z - at[i].z);
        EXPECT_LE(d, 2.0f) << i;
        farthest = std::max(farthest, d);
    }
    // One throw may land close to its patch, so the lower bound is put on the farthest of the 100,
    // while the 2 unit limit holds for each.
    EXPECT_GT(farthest, 1.5f) << "the throw reaches out to 2 units, not 1";
}

TEST(FieldContacts, GrassFactorsSwitchBackOnlyWhenAnUncutPatchOrAHayPieceLeaves) {
    struct Case {
        const char* what;
        const char* leaving;  // tag of what leaves after the first patch was cut
        // True if the slower cutting factors (80 and 1.5) must remain after the exit, false if the
        // normal ones (150 and 4) must be back.
        bool grassFactors;
    };
    const Case cases[] = {
        {"the cut patch itself leaves", "CollectedGrass", true}, {"a hay piece leaves", "RedHay", false},
        {"a mushroom piece leaves", "Mushroom", true},           {"another uncut patch leaves", "Grass", false},
        {"a burning patch leaves", "BurningGrass", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HarvestFixture f;
        f.driveTo(kFarAway);
        f.frames(2);
        SceneObject& patch = f.patch("Patch", {30, 0, 30});
        f.ps->triggerEnter(colliderOf(patch));
        // The leaving object is a separate one in every case, even for CollectedGrass, so the
        // outcome rests on its tag and not on its being the patch just cut.
        SceneObject& other = tagged(f, c.leaving);
        f.ps->triggerExit(colliderOf(other));
        EXPECT_EQ(f.ps->movespeed, c.grassFactors ? 80 : 150);
        EXPECT_EQ(f.ps->rotatespeed, c.grassFactors ? 1.5f : 4);
    }
}

TEST(FieldContacts, BurningGrassIsNeverCutAndMarksTheVehicleOnFireWhileInside) {
    HarvestFixture f;
    f.driveTo(kFarAway);
    f.frames(2);
    SceneObject& patch = f.patch("Patch", {30, 0, 30});
    // Retagged before the contact, because the hook decides by the tag it finds on entry.
    patch.setTag("BurningGrass");
    PlayerScriptAccess access{*f.ps};
    f.ps->triggerEnter(colliderOf(patch));
    EXPECT_TRUE(access.onfired());
    EXPECT_EQ(patch.tag(), "BurningGrass");
    EXPECT_TRUE(f.copiesOf("Hay").empty());
    EXPECT_EQ(f.ps->movespeed, 150);
    f.ps->triggerExit(colliderOf(patch));
    EXPECT_FALSE(access.onfired());
}

TEST(FieldContacts, TheGrassEffectPulsesFor02sAndACutDuringThePulseDoesNotStretchIt) {
    HarvestFixture f;
    f.driveTo(kFarAway);
    f.frames(2);
    double first = f.now();
    f.ps->triggerEnter(colliderOf(f.patch("A", {30, 0, 30})));
    EXPECT_TRUE(f.grassfx->activeSelf());
    f.seconds(0.1);
    f.ps->triggerEnter(colliderOf(f.patch("B", {36, 0, 30})));
    f.until(first + 0.17);
    EXPECT_TRUE(f.grassfx->activeSelf());
    // The pulse is due to end at 0.2 s. Had the cut at 0.1 s restarted it, the effect would still
    // be on here, until about 0.3 s.
    f.until(first + 0.22);
    EXPECT_FALSE(f.grassfx->activeSelf());
    // A pulse begun after the first ended runs its full 0.2 s: the second cut left no timer behind.
    double third = f.now();
    f.ps->triggerEnter(colliderOf(f.patch("C", {42, 0, 30})));
    // A timer left by the second cut would fire about 0.3 s after the first, roughly 0.08 s into
    // this pulse, and the effect would already be off here.
    f.until(third + 0.17);
    EXPECT_TRUE(f.grassfx->activeSelf());
    f.until(third + 0.22);
    EXPECT_FALSE(f.grassfx->activeSelf());
}

TEST(FieldContacts, TheBarnZoneFlagIsSetFromTheSecondStayAndClearedOnLeaving) {
    HarvestFixture f;
    PlayerScriptAccess access{*f.ps};
    f.driveTo(kFarAway);
    f.frames(2);
    // Puts one piece aboard, so that unloading shows as Collectibles becoming empty.
    f.ps->addthisitem(f.piece());
    SceneObject& zone = *f.s->find("BarnBuy");
    f.ps->triggerStay(colliderOf(zone));
    EXPECT_TRUE(access.inbarnplace());
    EXPECT_EQ(f.ps->Collectibles.size(), 1u) << "the first stay's unloading found the flag still down";
    f.ps->triggerStay(colliderOf(zone));
    EXPECT_TRUE(f.ps->Collectibles.empty());
    f.ps->triggerExit(colliderOf(zone));
    EXPECT_FALSE(access.inbarnplace());
}

TEST(FieldContacts, TheGateAnimationRunsOnlyWithCashAndLeavingStopsItAnyway) {
    struct Case {
        int cash;
        bool runs;
    };
    for (Case c : {Case{0, false}, Case{5, true}}) {
        SCOPED_TRACE(c.cash);
        HarvestFixture f;
        PlayerScriptAccess access{*f.ps};
        SceneObject& gate = f.s->create("NewPlace");
        auto& anim = gate.addComponent<Animator>();
        anim.controller = "Barn";
        // Starts disabled, so an enabled animator after the stay can be put down to the hook.
        anim.setEnabled(false);
        f.ps->newplace = &gate;
        f.store->set(keys::Cash, c.cash);
        SceneObject& zone = tagged(f, "NewLevel");
        f.ps->triggerStay(colliderOf(zone));
        EXPECT_TRUE(access.innewlevelplace());
        EXPECT_EQ(anim.enabled(), c.runs);
        f.ps->triggerExit(colliderOf(zone));
        EXPECT_FALSE(access.innewlevelplace());
        EXPECT_FALSE(anim.enabled());
    }
}

TEST(FieldContacts, TheHouseZoneFlagStaysSetAfterLeaving) {
    HarvestFixture f;
    PlayerScriptAccess access{*f.ps};
    SceneObject& zone = tagged(f, "House");
    f.ps->triggerStay(colliderOf(zone));
    // Unlike the barn and new-level flags, this one must survive the exit.
    f.ps->triggerExit(colliderOf(zone));
    EXPECT_TRUE(access.inhouseplace());
}

// The vehicle's solid box, its trigger box and the harvester all reach past a piece that lands
// on it, and past the zone it drives through; the vehicle hears each of them once.
TEST(FieldContacts, APieceLandingOnTheVehicleIsLoadedOnce) {
    HarvestFixture f;
    f.frames(2);
    SceneObject& p = f.piece();
    f.frames(2);
    // Places the piece inside the vehicle's reach at once; if two of its colliders each reported
    // it, the stored count would be 2.
    p.setPosition(f.tractor->position() + Vec3{0, 0.6f, 0.3f});
    f.frames(3);
    EXPECT_EQ(f.stored(keys::Grass), 1);
    ASSERT_EQ(f.ps->Collectibles.size(), 1u);
    EXPECT_EQ(p.parent(), f.trailer);
}

TEST(FieldContacts, OneDriveThroughTheSaleZoneIsOneSale) {
    HarvestFixture f;
    f.frames(2);
    f.barnScript->InitiateThisCoin();
    f.barnScript->InitiateThisCoin();
    f.seconds(0.6);
    // Across the zone along +x, 0.05 a step, harvester first.
    f.tractor->setEulerAngles({0, 90, 0});
    // About 240 steps over 12 units, at 2.5 units per second, so the colliders enter the zone one
    // after another rather than in one jump.
    for (float x = test::kSaleZoneAt.x - 6; x < test::kSaleZoneAt.x + 6; x += 0.05f) {
        f.driveTo({x, 0, test::kSaleZoneAt.z});
        f.engine.frame(0.02f);
    }
    EXPECT_EQ(f.stored(keys::Cash), 2);
    // This is the count that exposes a repeated sale: a second entry would find the pile empty and
    // leave Cash at 2, but would still play an impact.
    EXPECT_EQ(f.count(HapticPattern::SoftImpact), 1);
    EXPECT_EQ(f.copiesOf("MoneyFx").size(), 1u);
}

TEST(FieldContacts, EveryEntryIntoTheSaleZoneSellsThePileAndPlaysASoftImpact) {
    HarvestFixture f;
    f.frames(2);
    f.barnScript->InitiateThisCoin();
    f.barnScript->InitiateThisCoin();
    f.seconds(0.6);
    for (int i = 0; i < 3; ++i) {
        f.driveTo(test::kSaleZoneAt);
        f.frames(3);
        // Leaving for a few frames lets the contact end, so the next round counts as a new entry.
        f.driveTo(kFarAway);
        f.frames(3);
    }
    EXPECT_EQ(f.stored(keys::Cash), 2) << "sold once; the later entries found the pile empty";
    EXPECT_EQ(f.copiesOf("MoneyFx").size(), 1u);
    EXPECT_EQ(f.count(HapticPattern::SoftImpact), 3);
}

}  // namespace
}  // namespace hr
