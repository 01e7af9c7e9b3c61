/*
 * Loads pieces onto the trailer and unloads them at the barn, checking places, order, timing and
 * counters. Pieces come in through addthisitem(); unloading is reached by driving into the barn
 * zone, or by setting inbarnplace and calling waitforrelease() directly. The Collectibles list,
 * the stored Grass and numberofholdings are kept separately: a refused piece raises the last one
 * alone, and a recount at the barn brings it back to the load. PlayerScript::onebyone is static
 * and marks a transfer in progress, so tests that set it clear it again before they end.
 */
#include <gtest/gtest.h>

#include "HarvestFixture.h"
#include "fieldobjects/BarnScriptAccess.h"
#include "levelflow/StoredKeys.h"
#include "vehicle/PlayerScriptAccess.h"

namespace hr {
namespace {

using test::HarvestFixture;
using test::kFarAway;

struct Loaded {
    std::vector<SceneObject*> pieces;  // in report order
};

// Reports `n` pieces lying in the field, the second of them a mushroom.
Loaded report(HarvestFixture& f, int n) {
    Loaded out;
    for (int i = 0; i < n; ++i) {
        SceneObject& p = f.piece({-20, 0, static_cast<float>(i)}, i == 1 ? f.mushroom : nullptr);
        out.pieces.push_back(&p);
        f.ps->addthisitem(p);
    }
    return out;
}

// A squared distance below 1e-8 means the points lie within 0.0001 units of each other.
bool near(Vec3 a, Vec3 b) { return (a - b).lengthSquared() < 1e-8f; }

TEST(Cargo, PiecesFillTheFirstStackThenTheSecondAndTheRestAreRefused) {
    struct Case {
        int capacity, capacitymax;
        bool busy;  // another transfer holds the one-at-a-time flag: loading ignores it
    };
    // Includes a trailer without a first stack, where every piece goes to the second, and one
    // loaded while the transfer flag is held.
    const Case cases[] = {{20, 0, false}, {40, 20, false}, {0, 5, false}, {3, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.capacity) + "/" + std::to_string(c.capacitymax));
        HarvestFixture f({.capacity = c.capacity, .capacitymax = c.capacitymax});
        f.driveTo(kFarAway);
        f.frames(2);
        PlayerScript::onebyone = c.busy;
        const int room = c.capacity + c.capacitymax;
        // One piece more than fits, so that each case also shows a refusal.
        Loaded l = report(f, room + 1);
        PlayerScriptAccess access{*f.ps};
        EXPECT_EQ(access.numberofholdings(), room + 1) << "raised by every report";
        EXPECT_EQ(access.maxobs(), c.capacitymax);
        EXPECT_EQ(f.stored(keys::Grass), room);
        ASSERT_EQ(f.ps->Collectibles.size(), static_cast<size_t>(room));
        // Pieces travel to their places over time; positions, scales and parents are compared
        // after that has ended.
        f.seconds(0.6);
        for (int k = 0; k < room; ++k) {
            SceneObject& p = *l.pieces[k];
            EXPECT_EQ(f.ps->Collectibles[k].get(), &p) << k;
            EXPECT_EQ(p.parent(), f.trailer) << k;
            bool first = k < c.capacity;
            // Each stack counts from its own bottom. With 40/20, piece 45 is number 5 of the
            // second stack and lies at height 0.5 and z -0.1.
            int index = first ? k : k - c.capacity;
            Vec3 place{0, index * 0.1f, first ? 0.2f : -0.1f};
            EXPECT_TRUE(near(p.localPosition(), place)) << k;
            // Piece 1 is the mushroom, which has a scale of its own.
            EXPECT_TRUE(near(p.localScale(), k == 1 ? Vec3{0.2f, 0.06f, 0.25f} : Vec3{1.5f, 1, 1})) << k;
            // A unit quaternion whose x, y and z are 0 is no rotation, so w need not be checked.
            EXPECT_TRUE(near({p.localRotation().x, p.localRotation().y, p.localRotation().z}, {})) << k;
        }
        SceneObject& refused = *l.pieces[room];
        EXPECT_EQ(refused.parent(), f.holder) << "left where it lies";
        EXPECT_TRUE(near(refused.position(), {-20, 0, static_cast<float>(room)}));
        PlayerScript::onebyone = false;
    }
}

TEST(Cargo, TheBarnZoneUnloadsTheLastLoadedFirstOnePieceAtLeast01sApart) {
    HarvestFixture f({.capacity = 3, .capacitymax = 2});
    f.driveTo(kFarAway);
    f.frames(2);
    Loaded l = report(f, 5);
    f.seconds(0.6);

    // One physics step per frame, so the stays can be counted.
    auto step = [&] { f.engine.frame(0.02f); };
    f.driveTo(test::kBarnBuyAt);
    std::vector<std::pair<SceneObject*, double>> delivered;
    int steps = 0, firstDeliveryStep = -1;
    // The limit of 200 steps, 4 s of game time, ends the loop if a piece is never delivered; the
    // count below then fails.
    while (delivered.size() < 5 && steps < 200) {
        step();
        ++steps;
        // A piece counts as delivered when the barn becomes its parent. It stays under the barn
        // for a while, so those already listed are skipped and keep their first time.
        for (SceneObject* p : l.pieces)
            if (p->parent() == f.barn &&
                std::none_of(delivered.begin(), delivered.end(), [&](auto& d) { return d.first == p; })) {
                delivered.emplace_back(p, f.now());
                if (firstDeliveryStep < 0) firstDeliveryStep = steps;
            }
    }
    ASSERT_EQ(delivered.size(), 5u);
    // Step 1 enters the zone, step 2 is the first stay (flag still down), step 3 delivers.
    EXPECT_EQ(firstDeliveryStep, 3);
    const int order[] = {4, 3, 2, 1, 0};  // the second stack's top first, then the first stack's
    for (int i = 0; i < 5; ++i) EXPECT_EQ(delivered[i].first, l.pieces[order[i]]) << i;
    for (int i = 1; i < 5; ++i) {
        double gap = delivered[i].second - delivered[i - 1].second;
        EXPECT_GE(gap, 0.1 - 1e-6);
        // The pause is noticed on a physics step and the next stay may need another, so a gap can
        // be up to two steps of 0.02 s longer than 0.1 s.
        EXPECT_LE(gap, 0.1 + 2 * 0.02 + 1e-6);
    }
    EXPECT_EQ(f.stored(keys::Grass), 0);
    EXPECT_EQ(BarnScriptAccess{*f.barnScript}.Numberofcoins(), 5) << "a coin per piece";
    EXPECT_GE(f.count(HapticPattern::SoftImpact), 5);
}

TEST(Cargo, UnloadingRecountsTheStacksFromTheLoad) {
    HarvestFixture f({.capacity = 40, .capacitymax = 20});
    f.driveTo(kFarAway);
    f.frames(2);
    report(f, 60);
    PlayerScriptAccess access{*f.ps};
    access.inbarnplace() = true;
    struct Figures {
        size_t left;
        int maxobs, numberofholdings;
    };
    // numberofholdings follows the load only once it fits the first stack.
    const Figures expected[] = {{59, 39, 60}, {40, 20, 40}, {21, 1, 21}, {20, 1, 20}, {1, 1, 1}, {0, 1, 0}};
    size_t next = 0;
    while (!f.ps->Collectibles.empty()) {
        access.waitforrelease();
        f.seconds(0.12);  // the pause ends, then the recount
        size_t left = f.ps->Collectibles.size();
        // The rows are met in order as the load shrinks, and loads between them are passed over;
        // the final check makes sure that no row was missed.
        if (next < std::size(expected) && left == expected[next].left) {
            SCOPED_TRACE(left);
            EXPECT_EQ(access.maxobs(), expected[next].maxobs);
            EXPECT_EQ(access.numberofholdings(), expected[next].numberofholdings);
            ++next;
        }
    }
    EXPECT_EQ(next, std::size(expected));
}

TEST(Cargo, AFullTrailerRefusesUntilARecountAtTheBarnReopensTheEmptiedPlace) {
    HarvestFixture f({.capacity = 20, .capacitymax = 0});
    f.driveTo(kFarAway);
    f.frames(2);
    Loaded l = report(f, 21);
    PlayerScriptAccess access{*f.ps};
    SceneObject& refused = *l.pieces[20];
    f.ps->addthisitem(refused);
    f.ps->addthisitem(refused);
    // 21 reports and two more touches make 23, though 20 pieces are aboard.
    EXPECT_EQ(access.numberofholdings(), 23) << "every touch counts, none is taken";
    EXPECT_EQ(refused.parent(), f.holder);

    access.inbarnplace() = true;
    access.waitforrelease();
    f.seconds(0.12);
    // The recount replaces the inflated 23 with the real load, 20 - 1 = 19, which is what lets the
    // next piece in.
    EXPECT_EQ(access.numberofholdings(), 19);
    f.ps->addthisitem(refused);
    f.seconds(0.6);
    EXPECT_EQ(refused.parent(), f.trailer);
    // Place 19 of the first stack, at 0.1 per layer, is height 1.9.
    EXPECT_TRUE(near(refused.localPosition(), {0, 1.9f, 0.2f})) << "into the place just emptied";
}

TEST(Cargo, InTheBarnZoneWithAnEmptyTrailerOnlyTheRecountRuns) {
    HarvestFixture f;
    PlayerScriptAccess access{*f.ps};
    f.driveTo(kFarAway);
    f.frames(2);
    access.numberofholdings() = 7;  // pieces touched while full
    f.driveTo(test::kBarnBuyAt);
    f.engine.frame(0.02f);  // enter
    f.engine.frame(0.02f);  // first stay: the flag was still down
    // Entering and the first stay leave the counter alone; the second stay is the first one that
    // acts.
    EXPECT_EQ(access.numberofholdings(), 7);
    f.engine.frame(0.02f);
    EXPECT_EQ(access.numberofholdings(), 0);
    EXPECT_EQ(BarnScriptAccess{*f.barnScript}.Numberofcoins(), 0);
    // With nothing handed over there is no pause to wait for, so the flag is free at once.
    EXPECT_FALSE(PlayerScript::onebyone);
}

TEST(Cargo, WhileAnotherTransferHoldsTheFlagNothingIsUnloaded) {
    HarvestFixture f;
    PlayerScriptAccess access{*f.ps};
    f.driveTo(kFarAway);
    f.frames(2);
    report(f, 3);
    access.inbarnplace() = true;
    PlayerScript::onebyone = true;
    access.waitforrelease();
    EXPECT_EQ(f.ps->Collectibles.size(), 3u);
    PlayerScript::onebyone = false;
}

TEST(Cargo, APieceReportedTwiceIsDeliveredWhileItExistsAndItsStaleEntryIsDroppedLater) {
    HarvestFixture f;
    PlayerScriptAccess access{*f.ps};
    f.driveTo(kFarAway);
    f.frames(2);
    SceneObject& a = f.piece();
    SceneObject& b = f.piece({-20, 0, 3});
    f.ps->addthisitem(a);
    f.ps->addthisitem(b);
    // Nothing checks for duplicates on loading, so the list reads a, b, a and the hay count rises
    // to 3.
    f.ps->addthisitem(a);  // touched again on the trailer: a second place
    ASSERT_EQ(f.ps->Collectibles.size(), 3u);
    EXPECT_EQ(f.stored(keys::Grass), 3);

    access.inbarnplace() = true;
    access.waitforrelease();  // a, still there
    f.seconds(0.12);
    access.waitforrelease();  // b
    f.seconds(1.2);           // both gone from the barn
    ASSERT_EQ(f.ps->Collectibles.size(), 1u);
    // The entry outlives the object it refers to, and the reference now tests as empty.
    EXPECT_FALSE(f.ps->Collectibles[0]);

    access.waitforrelease();  // the stale entry for a
    EXPECT_TRUE(f.ps->Collectibles.empty());
    EXPECT_FALSE(PlayerScript::onebyone) << "nothing handed over, no pause";
    EXPECT_EQ(BarnScriptAccess{*f.barnScript}.Numberofcoins(), 2);
    // The count goes from 3 to 2 with a, to 1 with b and to 0 with the dropped entry, so it
    // matches the empty trailer again.
    EXPECT_EQ(f.stored(keys::Grass), 0) << "the stale entry takes its unit with it";
    f.seconds(0.2);
    EXPECT_EQ(access.numberofholdings(), 0);
}

}  // namespace
}  // namespace hr
