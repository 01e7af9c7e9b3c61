/*
 * Steps copies of a CashScript template through time, one sent to a target and one left alone. An
 * ObjectRef taken while the copy exists tells later whether it has been removed, which a plain
 * reference could not.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "fieldobjects/CashScript.h"

namespace hr {
namespace {

using test::SceneFixture;

struct Tokens : SceneFixture {
    // The base class has made the scene by the time these members are initialised, so they can be
    // created from it in place.
    SceneObject& cash = scene->createTemplate("Cash");
    SceneObject& target = scene->create("Gate");

    Tokens() {
        cash.addComponent<CashScript>();
        target.setPosition({0, 3, 10});
    }
    SceneObject& token(Vec3 at = {0, 0, 0}) { return scene->instantiate(cash, at, Quat{}); }
};

// A token hops to where the target was when it was sent, shrinks from 1 s and is gone at 2 s.
TEST(CashToken, FliesToTheTargetAsItWasShrinksAndRemovesItself) {
    Tokens f;
    f.frames(1);
    SceneObject& t = f.token();
    ObjectRef ref = t.ref();
    double sent = f.now();
    t.getComponent<CashScript>()->gotothisplace(f.target);
    f.target.setPosition({20, 0, 0});  // not followed
    f.seconds(0.5);
    EXPECT_GT(t.position().y, 3) << "a hop of power 2 over the line to the target";
    // Steps by what is left until the wanted moment, so overshoot from whole frames does not add
    // up over the checks.
    f.seconds(sent + 0.97 - f.now());
    EXPECT_EQ(t.localScale(), (Vec3{1, 1, 1})) << "full size in flight";
    f.seconds(sent + 1.02 - f.now());
    EXPECT_LT(distance(t.position(), {0, 3, 10}), 1e-3f);
    f.seconds(sent + 1.52 - f.now());
    EXPECT_EQ(t.localScale(), (Vec3{0, 0, 0}));
    f.seconds(sent + 1.97 - f.now());
    EXPECT_TRUE(ref) << "at zero size until 2 s";
    f.seconds(sent + 2.04 - f.now());
    EXPECT_FALSE(ref);
}

TEST(CashToken, ATokenGivenNoTargetStaysWhereItIs) {
    Tokens f;
    SceneObject& t = f.token({1, 2, 3});
    ObjectRef ref = t.ref();
    f.seconds(5);
    ASSERT_TRUE(ref);
    EXPECT_EQ(t.position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(t.localScale(), (Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace hr
