/*
 * Checks what a hay or mushroom piece does when the vehicle touches it, when it is told to hop and
 * when it is delivered to the barn. HarvestFixture supplies the vehicle, trailer, barn and pieces.
 * Contacts need physics steps, while jump and ToThisPos are called directly and then followed by
 * the clock.
 */
#include <gtest/gtest.h>

#include "HarvestFixture.h"
#include "levelflow/StoredKeys.h"

namespace hr {
namespace {

using test::HarvestFixture;

TEST(CollectScript, OnlyAHayOrMushroomPieceTouchedByThePlayerReportsItself) {
    struct Case {
        const char* pieceTag;
        const char* vehicleTag;
        bool reports;
    };
    const Case cases[] = {
        {"RedHay", "Player", true},      {"Mushroom", "Player", true},
        {"GoldPiece", "Player", false},  // not a hay piece, whatever touches it
        {"RedHay", "Harvester", false},  // a vehicle collider under another tag
        {"Mushroom", "Untagged", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pieceTag) + " touched by " + c.vehicleTag);
        HarvestFixture f;
        f.tractor->setTag(c.vehicleTag);
        SceneObject& piece = f.piece();
        piece.setTag(c.pieceTag);
        f.frames(2);
        f.driveTo(piece.position());
        f.frames(3);  // a physics step finds the contact
        EXPECT_EQ(f.ps->Collectibles.size(), c.reports ? 1u : 0u);
        // Equality of the two booleans checks both directions: a reporting piece must hang on the
        // trailer, any other must not.
        EXPECT_EQ(piece.parent() == f.trailer, c.reports);
    }
}

TEST(CollectScript, JumpHopsTheLocalPositionToThePointInHalfASecond) {
    HarvestFixture f;
    SceneObject& piece = f.piece();  // away from the vehicle
    piece.getComponent<CollectScript>()->jump({-18.5f, 0.03f, -1});
    f.seconds(0.25);
    EXPECT_GT(piece.localPosition().y, 0.5f) << "in the air half-way";
    f.seconds(0.3);
    Vec3 p = piece.localPosition();
    EXPECT_FLOAT_EQ(p.x, -18.5f);
    EXPECT_FLOAT_EQ(p.y, 0.03f);
    EXPECT_FLOAT_EQ(p.z, -1);
}

TEST(CollectScript, ADeliveredPieceHopsIntoTheBarnAtItsKindsScaleAndIsGoneOneSecondLater) {
    struct Case {
        const char* tag;
        Vec3 scale;
    };
    const Case cases[] = {
        {"RedHay", {1.5f, 1, 1}},
        {"Mushroom", {0.2f, 0.06f, 0.25f}},
        {"Straw", {1.5f, 1, 1}},  // any other tag takes the hay's scale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        HarvestFixture f;
        SceneObject& piece = f.piece({3, 0.5f, 3});
        piece.setTag(c.tag);
        // An odd scale and a turned piece at the start make sure the values checked below were
        // written by ToThisPos.
        piece.setLocalScale({0.7f, 0.7f, 0.7f});
        piece.setLocalEulerAngles({0, 45, 10});
        // The piece reference dangles once the object is removed, so the last checks go through
        // this ObjectRef.
        ObjectRef ref = &piece;
        double sent = f.now();
        piece.getComponent<CollectScript>()->ToThisPos(*f.barn);

        EXPECT_EQ(piece.parent(), f.barn);
        Vec3 s = piece.localScale();
        EXPECT_TRUE(s.x == c.scale.x && s.y == c.scale.y && s.z == c.scale.z);
        Quat q = piece.localRotation();
        EXPECT_TRUE(q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1);
        EXPECT_EQ(f.barn->getComponent<Animator>()->currentState(), "BarnAnim");
        // No grass was stored beforehand, so taking one off leaves -1.
        EXPECT_EQ(f.stored(keys::Grass), -1) << "taken away with no clamp at zero";

        f.until(sent + 0.25);
        Vec3 p = piece.localPosition();
        EXPECT_TRUE(p.x == 0 && p.y == 2 && p.z == 0) << "landed in the barn";
        // 0.95 s and 1.05 s bracket the removal at 1 s.
        f.until(sent + 0.95);
        EXPECT_TRUE(ref);
        f.until(sent + 1.05);
        EXPECT_FALSE(ref);
    }
}

}  // namespace
}  // namespace hr
