/*
 * Checks what a defeat does to a burning field: four seconds later all patches stop their
 * animation and flames and shrink to scale 0 within a second, while the tags go on changing as the
 * fire runs its course.
 */
#include <gtest/gtest.h>

#include "GrassFixture.h"
#include "platform/animation/Animator.h"
#include "platform/render/ParticleEffect.h"

namespace hr {
namespace {

using test::GrassFixture;

// Finds patches by their GrassScript and not by tag, because the fire changes the tags.
std::vector<SceneObject*> patches(GrassFixture& f) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : f.scene().objects())
        if (o->getComponent<GrassScript>()) out.push_back(o);
    return out;
}

TEST(FireEnd, FourSecondsAfterADefeatEveryPatchShrinksToNothingWithinOneSecondWhileTheFireGoesOn) {
    GrassFixture f;
    f.load("fire_fixture.json");
    f.frame();
    UIScript::LevelStart = true;
    f.frame();
    double t0 = f.now();
    f.until(t0 + 3);
    GameManagerScript::LevelFailed = true;
    f.frame();
    double failed = f.now();
    // The defeat comes 3 s after play, and the fire needs three hops of 2 s to get here.
    EXPECT_EQ(f.tag("Row_0_3"), "Grass");

    f.until(failed + 3.9);
    for (SceneObject* o : patches(f)) EXPECT_EQ(o->localScale().y, 1) << o->name() << " still whole";
    EXPECT_EQ(f.tag("Row_0_3"), "BurningGrass") << "lit at 6 s, after the defeat";

    f.until(failed + 4.05);
    for (SceneObject* o : patches(f)) {
        EXPECT_FALSE(o->getComponent<Animator>()->enabled()) << o->name();
        EXPECT_FALSE(o->getComponent<ParticleEffect>()->isEmitting()) << o->name();
    }
    f.until(failed + 4.5);
    for (SceneObject* o : patches(f)) {
        EXPECT_LT(o->localScale().y, 1) << o->name();
        EXPECT_GT(o->localScale().y, 0) << o->name();
    }
    f.until(failed + 5.05);
    for (SceneObject* o : patches(f)) {
        Vec3 s = o->localScale();
        EXPECT_TRUE(s.x == 0 && s.y == 0 && s.z == 0) << o->name();
    }
    // Lit at 6 s and burning for 5 s, the patch is done at 11 s, which is 8 s after the defeat.
    f.until(failed + 9);
    EXPECT_EQ(f.tag("Row_0_3"), "BurnedGrass") << "a patch burning at the defeat still burns out";
    EXPECT_EQ(f.scene().countWithTag("Grass") + f.scene().countWithTag("BurningGrass") +
                  f.scene().countWithTag("BurnedGrass") + f.scene().countWithTag("CollectedGrass"),
              patches(f).size())
        << "the patches stay, at scale 0";
}

}  // namespace
}  // namespace hr
