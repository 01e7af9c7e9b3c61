// Gold pieces: a random hop onto the gold trailer, a flight into a target that plays its
// bridge animation, and the way back to the start a second later.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "SceneFixture.h"
#include "fieldobjects/GoldScript.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"

namespace hr {
namespace {

// Both places have height 0, so a flight's greatest y is the height of its hop.
constexpr Vec3 kTrailerAt{4, 0, 0};
constexpr Vec3 kStart{-2, 0, 1};

struct GoldFixture : test::SceneFixture {
    SceneObject* trailer;
    SceneObject* piece;
    GoldScript* gold;

    GoldFixture() {
        trailer = &scene->create("Cart");
        trailer->setTag("GoldTrailer");
        trailer->setPosition(kTrailerAt);
        piece = &scene->create("Gold");
        piece->setPosition(kStart);
        gold = &piece->addComponent<GoldScript>();
        // Tag and positions are set before this first frame, so the piece begins its life at
        // kStart, the place gotostartpos later brings it back to.
        frames(1);
    }
};

TEST(GoldPieces, RandomcollectHopsOnceOneToFourHighInHalfASecondToOne) {
    GoldFixture f;
    f.piece->setPosition(kTrailerAt);  // every flight starts and ends on the cart: the hop alone lifts it
    std::set<int> powers;
    // Each begins outside the range of flight times, on the far side, so the first flight replaces
    // both.
    double shortest = 2, longest = 0;
    // Steps of 1 ms sample the arc finely enough for the highest y seen to lie within 0.01 of the
    // hop's power.
    const float dt = 1.0f / 1000;
    for (int flight = 0; flight < 40; ++flight) {
        f.gold->Randomcollect();
        float peak = 0;
        double began = f.now(), landed = -1;
        // 1200 frames of 1 ms give 1.2 s, more than the longest flight of 1 s; if the piece has
        // not landed by then, landed stays -1 and the test stops.
        for (int i = 0; i < 1200 && landed < 0; ++i) {
            f.frames(1, dt);
            peak = std::max(peak, f.piece->position().y);
            // The piece starts at the landing point, so being there counts as landed once it has
            // been up.
            if (f.piece->position() == kTrailerAt && peak > 0) landed = f.now() - began;
        }
        ASSERT_GT(landed, 0) << "flight " << flight << " never landed";
        const int power = static_cast<int>(std::lround(peak));
        EXPECT_NEAR(peak, power, 0.01f) << "a whole jump power";
        EXPECT_GE(power, 1);
        EXPECT_LE(power, 4) << "5 is the excluded bound";
        EXPECT_GE(landed, 0.5 - 2 * dt);
        EXPECT_LE(landed, 1.0 + 2 * dt);
        powers.insert(power);
        shortest = std::min(shortest, landed);
        longest = std::max(longest, landed);
    }
    // If the four powers are equally likely, 40 flights miss a given one with a chance of 0.75^40,
    // about 1 in 100,000.
    EXPECT_EQ(powers, (std::set<int>{1, 2, 3, 4}));
    EXPECT_LT(shortest, 0.6);
    EXPECT_GT(longest, 0.9);
}

TEST(GoldPieces, RandomcollectAimsWhereTheTrailerStoodAtTheCall) {
    GoldFixture f;
    f.gold->Randomcollect();
    f.trailer->setPosition({9, 0, 9});
    f.seconds(1.1);
    EXPECT_EQ(f.piece->position(), kTrailerAt);
}

TEST(GoldPieces, ToThisPosFliesIntoTheTargetWhoseAncestorPlaysTheBridge) {
    AnimationLibrary::shared().setDirectory(std::filesystem::path(HR_SOURCE_DIR) / "content" / "animations");
    GoldFixture f;
    SceneObject& bridge = f.scene->create("Bridge");
    bridge.setPosition({10, 0, 0});
    auto& anim = bridge.addComponent<Animator>();
    anim.controller = "Bridge";
    SceneObject& deck = f.scene->create("Deck", &bridge);
    deck.setLocalPosition({0, 0, 1});
    f.frames(1);

    // Taken just before the call, from the deck's pose at that moment. With the bridge unturned
    // the deck is at (10, 0, 1) and this is (-12, 0, 0).
    const Vec3 inPlace = deck.inverseTransformPoint(kStart);
    f.gold->ToThisPos(deck);
    EXPECT_EQ(f.piece->parent(), &deck);
    EXPECT_NEAR((f.piece->localPosition() - inPlace).length(), 0, 1e-4f) << "re-parented keeping its place";
    // The Animator sits on the bridge while the call was given its child, so the lookup has to
    // climb the parents.
    EXPECT_EQ(anim.currentState(0), "NewLevelBridgeAnim");
    f.seconds(0.5);
    EXPECT_NEAR((f.piece->localPosition() - Vec3{0, 1, 0}).length(), 0, 1e-4f);
    EXPECT_GT(f.piece->localScale().x, 0) << "the longer shrink is still running";
    // 0.5 + 0.55 = 1.05 s after the call, when the shrink has ended.
    f.seconds(0.55);
    EXPECT_EQ(f.piece->localScale(), (Vec3{0, 0, 0}));
    f.seconds(2);
    EXPECT_EQ(f.piece->localScale(), (Vec3{0, 0, 0}));
    EXPECT_FALSE(f.piece->isDestroying()) << "shrunk away, not destroyed";
}

TEST(GoldPieces, GotostartposWritesTheStartAsALocalPositionASecondLater) {
    {
        GoldFixture f;
        f.gold->Randomcollect();
        f.seconds(1.1);
        f.gold->gotostartpos();
        f.seconds(0.9);
        EXPECT_EQ(f.piece->position(), kTrailerAt) << "waits a second";
        f.seconds(0.15);
        EXPECT_EQ(f.piece->position(), kStart) << "without a parent: its start";
    }
    {
        GoldFixture f;
        SceneObject& target = f.scene->create("Target");
        target.setPosition({10, 0, 0});
        f.gold->ToThisPos(target);
        f.seconds(1.1);
        f.gold->gotostartpos();
        f.seconds(1.05);
        EXPECT_EQ(f.piece->parent(), &target);
        EXPECT_EQ(f.piece->localPosition(), kStart);
        // (10, 0, 0) + (-2, 0, 1) = (8, 0, 1) in the world.
        EXPECT_NEAR((f.piece->position() - (Vec3{10, 0, 0} + kStart)).length(), 0, 1e-4f)
            << "under a target the start is an offset from it";
        EXPECT_EQ(f.piece->localScale(), (Vec3{0, 0, 0})) << "scale is left as it is";
    }
}

}  // namespace
}  // namespace hr
