/*
 * Follows villagers from pickup to reward. A pickup stops the vehicle, plays a timed show and
 * activates a seat figure on the passenger trailer; in the house zone the seated figures are
 * handed over one per physics step, and a reward of 15 per villager is paid half a second later.
 * Three pieces of state link the two halves: peoplecount, the index of the last taken seat with -1
 * for none; sittingpeople, the seats still usable; and releasedpeople, the villagers not yet paid
 * for. Helpers wrap the common sequences, and the tests check timing, overlaps, explosions and
 * repeated visits.
 */
#include <gtest/gtest.h>

#include "PassengerFixture.h"
#include "levelflow/StoredKeys.h"
#include "vehicle/PlayerScriptAccess.h"

namespace hr {
namespace {

using test::PassengerFixture;

bool near(Vec3 a, Vec3 b, float tolerance = 1e-3f) { return (a - b).length() < tolerance; }

// Picks up `n` villagers lying west of the vehicle, `gap` seconds apart.
std::vector<ObjectRef> pickUp(PassengerFixture& f, int n, double gap = 1.5) {
    std::vector<ObjectRef> out;
    for (int i = 0; i < n; ++i) {
        SceneObject& p = f.passenger({-10, 0, static_cast<float>(i)});
        out.push_back(p.ref());
        f.ps->pickuppeople(p);
        f.seconds(gap);
    }
    return out;
}

// Needs both signs: a skipped seat is inactive and still "Untagged", and the drop-off stops at
// such a seat.
bool seated(const SceneObject& seat) { return seat.activeSelf() && seat.compareTag("PickedPeople"); }

// Stays in the house zone, one physics step at a time, until `steps` steps have passed; returns
// for each step the seats that were delivered in it.
std::vector<std::vector<SceneObject*>> stayInTheHouseZone(PassengerFixture& f, int steps) {
    f.driveTo(test::kHouseZoneAt);
    std::vector<std::vector<SceneObject*>> delivered;
    for (int i = 0; i < steps; ++i) {
        // Copied before the step because a delivered seat is removed from sittingpeople and could
        // not be found there afterwards. A seat counts as delivered once its parent is the house.
        std::vector<SceneObject*> before(f.ps->sittingpeople.size());
        for (size_t k = 0; k < before.size(); ++k) before[k] = f.ps->sittingpeople[k].get();
        f.step();
        std::vector<SceneObject*> now;
        for (SceneObject* seat : before)
            if (seat->parent() == f.house) now.push_back(seat);
        delivered.push_back(now);
    }
    return delivered;
}

void leaveTheHouseZone(PassengerFixture& f) {
    f.driveTo(test::kTractorAt);
    // The exit from the zone registers in a physics step, so moving the vehicle alone would not
    // end the visit.
    f.step();
}

// Pickup ---------------------------------------------------------------------------------------

TEST(Pickup, ShowStopsTheVehicleSwallowsTheVillagerAndSeatsAFigure) {
    PassengerFixture f;
    SceneObject& villager = f.passenger({-10, 0, -10});  // due west of the vehicle
    ObjectRef ref = villager.ref();
    const double t0 = f.now();
    f.ps->pickuppeople(villager);

    EXPECT_TRUE(near(f.tractor->forward(), {-1, 0, 0})) << "turned to face the villager";
    EXPECT_FALSE(f.joystick->enabled());
    EXPECT_TRUE(f.body->isKinematic());
    EXPECT_EQ(f.count("collect"), 1);
    // Seat index and unpaid villager are counted at the touch, well before the figure appears.
    // Overlapping pickups depend on this.
    EXPECT_EQ(f.ps->peoplecount, 0);
    EXPECT_EQ(PlayerScriptAccess{*f.ps}.releasedpeople(), 1);

    f.until(t0 + 0.45);
    EXPECT_TRUE(near(f.harvester->localScale(), {0, 0, 0})) << "the harvester is hidden";
    f.until(t0 + 0.65);
    EXPECT_TRUE(near(f.pickup->localScale(), {1.5f, 1, 1})) << "the pickup device is out";
    EXPECT_FALSE(seated(*f.seats[0]));
    f.until(t0 + 0.85);
    EXPECT_EQ(f.pickup->getComponent<Animator>()->currentState(), "Pickup");
    EXPECT_EQ(villager.parent(), f.trailer2);
    EXPECT_TRUE(seated(*f.seats[0]));
    f.until(t0 + 1.25);
    EXPECT_FALSE(f.joystick->enabled());
    EXPECT_TRUE(f.body->isKinematic());

    f.until(t0 + 1.35);
    EXPECT_TRUE(f.joystick->enabled()) << "the controls come back after 1.3 s";
    EXPECT_FALSE(f.body->isKinematic());
    f.until(t0 + 1.9);
    EXPECT_TRUE(near(f.harvester->localScale(), {0.8f, 0.8f, 1}));
    EXPECT_TRUE(near(f.pickup->localScale(), {0, 0, 0}));
    EXPECT_TRUE(near(f.seats[0]->localScale(), {0.4f, 0.4f, 0.4f}));
    EXPECT_TRUE(near(villager.localPosition(), {0, 0, 0}, 1e-2f)) << "hopped onto the trailer";
    EXPECT_TRUE(near(villager.localScale(), {0, 0, 0}));
    // The villager is swallowed at about 0.8 s, so its end falls at about 2.8 s, between these two
    // checks.
    f.until(t0 + 2.75);
    EXPECT_TRUE(ref) << "destroyed 2 s after it was swallowed";
    f.until(t0 + 2.9);
    EXPECT_FALSE(ref);
}

TEST(Pickup, SevenTakeSeatsZeroToSixAndAnEighthShowsSeatSixAgainForNothing) {
    PassengerFixture f;
    std::vector<ObjectRef> people = pickUp(f, 7);
    PlayerScriptAccess access{*f.ps};
    // An index, not a count: seven passengers give 6, the last seat. The eighth finds the index at
    // its limit, so neither number moves.
    EXPECT_EQ(f.ps->peoplecount, 6);
    EXPECT_EQ(access.releasedpeople(), 7);
    for (int k = 0; k < 7; ++k) EXPECT_TRUE(seated(*f.seats[k])) << k;

    SceneObject& eighth = f.passenger();
    ObjectRef last = eighth.ref();
    f.ps->pickuppeople(eighth);
    EXPECT_EQ(f.ps->peoplecount, 6);
    EXPECT_EQ(access.releasedpeople(), 7) << "the eighth earns nothing";
    f.seconds(1);
    EXPECT_EQ(eighth.parent(), f.trailer2) << "still swallowed";
    EXPECT_EQ(f.s->countWithTag("PickedPeople"), 7u);
    f.seconds(2);
    EXPECT_FALSE(last);
    for (ObjectRef& p : people) EXPECT_FALSE(p);
}

// Overlapping pickups share the seat count: both show the seat it has reached by then.
TEST(Pickup, TwoOverlappingPickupsShowTheSameSeatAndLeaveTheOneBelowEmpty) {
    PassengerFixture f;
    f.ps->pickuppeople(f.passenger({-10, 0, 0}));
    // Falls after the first touch has counted seat 0 and before its figure is shown at about 0.8
    // s. The second touch raises the index to 1, and both shows then read 1.
    f.seconds(0.5);
    f.ps->pickuppeople(f.passenger({-10, 0, 2}));
    f.seconds(2);
    EXPECT_EQ(f.ps->peoplecount, 1);
    EXPECT_EQ(PlayerScriptAccess{*f.ps}.releasedpeople(), 2);
    EXPECT_TRUE(seated(*f.seats[1]));
    EXPECT_FALSE(f.seats[0]->activeSelf());
    EXPECT_EQ(f.seats[0]->tag(), "Untagged");

    // The drop-off delivers seat 1, then stops at the untagged seat 0 for good.
    auto delivered = stayInTheHouseZone(f, 50);
    EXPECT_EQ(delivered[2], std::vector<SceneObject*>{f.seats[1]});
    EXPECT_EQ(f.seats[0]->parent(), f.trailer2);
    EXPECT_EQ(f.ps->peoplecount, 0);
    // Both villagers are paid for, 2 * 15, although only one figure was seated and delivered.
    EXPECT_EQ(f.stored(keys::Cash), 30);
    EXPECT_GT(f.count(HapticPattern::MediumImpact), 1) << "the untagged seat still plays its impact";
}

TEST(Pickup, ExplosionBeforeDoesNothingAndDuringKeepsTheVehicleStopped) {
    struct Case {
        const char* name;
        double explodesAfter;  // seconds after the touch; negative: before it
    };
    // 1.25 s lies just before the controls would return at 1.3 s, so the flag must be read at that
    // moment and not only at the touch.
    for (const Case& c : {Case{"before", -1}, Case{"during", 0.5}, Case{"at the end", 1.25}}) {
        SCOPED_TRACE(c.name);
        PassengerFixture f;
        SceneObject& villager = f.passenger();
        if (c.explodesAfter < 0) PlayerScript::GameOver = true;
        f.ps->pickuppeople(villager);
        if (c.explodesAfter >= 0) {
            f.seconds(c.explodesAfter);
            PlayerScript::GameOver = true;
        }
        f.seconds(2.5);
        if (c.explodesAfter < 0) {
            EXPECT_EQ(f.ps->peoplecount, -1);
            EXPECT_EQ(villager.parent(), nullptr) << "left where it stopped";
            EXPECT_TRUE(f.joystick->enabled());
            EXPECT_FALSE(f.body->isKinematic());
            EXPECT_EQ(f.count("collect"), 0);
        } else {
            EXPECT_FALSE(f.joystick->enabled());
            EXPECT_TRUE(f.body->isKinematic());
            EXPECT_TRUE(seated(*f.seats[0])) << "the show itself runs to its end";
        }
        EXPECT_TRUE(near(f.harvester->localScale(), {0.8f, 0.8f, 1}));
        EXPECT_TRUE(near(f.pickup->localScale(), {0, 0, 0}));
        // The flag is static and outlives the fixture, so it is put back for the next case.
        PlayerScript::GameOver = false;
    }
}

// A pickup gives back what it took and nothing more: a villager walking into the vehicle parked
// on the main menu (stick off until Play) leaves the stick off.
TEST(Pickup, GivesBackOnlyWhatItTook) {
    struct Case {
        const char* name;
        bool stickOn, bodyMoves;  // before the pickup
        double secondAfter;       // a second pickup this many seconds in; negative: none
        bool stickAfter, bodyMovesAfter;
    };
    const Case cases[] = {
        {"in play", true, true, -1, true, true},
        {"on the main menu", false, true, -1, false, true},
        {"body held by something else", true, false, -1, true, false},
        {"two overlapping in play", true, true, 0.5, true, true},
        {"two overlapping on the main menu", false, true, 0.5, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PassengerFixture f;
        f.joystick->setEnabled(c.stickOn);
        f.body->setKinematic(!c.bodyMoves);
        f.ps->pickuppeople(f.passenger({-10, 0, 0}));
        if (c.secondAfter >= 0) {
            f.seconds(c.secondAfter);
            f.ps->pickuppeople(f.passenger({-10, 0, 2}));
        }
        f.seconds(3);
        EXPECT_EQ(f.joystick->enabled(), c.stickAfter);
        EXPECT_EQ(!f.body->isKinematic(), c.bodyMovesAfter);
        // Overlapping pickups show seat 1 and leave seat 0 empty, so either one proves that the
        // show ran.
        EXPECT_TRUE(seated(*f.seats[0]) || seated(*f.seats[1])) << "the show ran";
    }
}

// The gate paid during a pickup: the victory has stopped the vehicle, and the pickup's end
// leaves it so.
TEST(Pickup, AfterTheGateIsPaidTheVehicleStaysStopped) {
    PassengerFixture f;
    f.ps->pickuppeople(f.passenger());
    f.seconds(0.5);
    // Sets by hand what a win leaves behind: the flag, the stick off and the body held. Without
    // the flag, the pickup would hand back the controls it took half a second earlier.
    state::LevelDone = true;
    f.joystick->setEnabled(false);
    f.body->setKinematic(true);
    f.seconds(2);
    EXPECT_FALSE(f.joystick->enabled());
    EXPECT_TRUE(f.body->isKinematic());
    state::LevelDone = false;
}

// A pickup past the last seat figure, or onto one that is gone, seats nobody; the vehicle is
// still given back to the player.
TEST(Pickup, WithoutASeatAtItsIndexTheControlsStillComeBack) {
    struct Case {
        const char* name;
        int seats;
        int pickups;
        int destroyedSeat;  // -1: none
    };
    // peoplecount still rises for a villager who finds no figure, so two pickups give index 1 even
    // with no seats. In the last case seat 0 is filled and index 1 points at the destroyed one.
    const Case cases[] = {{"no seats", 0, 2, -1}, {"one seat, two villagers", 1, 2, -1}, {"seat destroyed", 3, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PassengerFixture f({.seats = c.seats});
        if (c.destroyedSeat >= 0) {
            f.s->destroy(*f.seats[static_cast<size_t>(c.destroyedSeat)]);
            f.frames(1);
        }
        // Three seconds apart, so that even the last villager is past its end at about 2.8 s when
        // the refs are checked.
        std::vector<ObjectRef> people = pickUp(f, c.pickups, 3);
        EXPECT_EQ(f.ps->peoplecount, c.pickups - 1);
        EXPECT_TRUE(f.joystick->enabled());
        EXPECT_FALSE(f.body->isKinematic());
        EXPECT_TRUE(near(f.harvester->localScale(), {0.8f, 0.8f, 1}));
        for (ObjectRef& p : people) EXPECT_FALSE(p) << "swallowed all the same";
        EXPECT_EQ(f.s->countWithTag("PickedPeople"), c.seats > 0 ? 1u : 0u);
    }
}

TEST(Pickup, PassengerTrailerComesBackOnlyFromExactlyZeroScale) {
    struct Case {
        Vec3 scale, after;
    };
    // The comparison is exact: 0.01 on one axis is enough to count as visible and keep the scale
    // as it is.
    for (const Case& c : {Case{{0, 0, 0}, {1, 0.8f, 1}}, Case{{0.01f, 0, 0}, {0.01f, 0, 0}}}) {
        SCOPED_TRACE(c.scale.x);
        PassengerFixture f;
        f.trailer2->setLocalScale(c.scale);
        pickUp(f, 1);
        EXPECT_TRUE(near(f.trailer2->localScale(), c.after));
    }
}

TEST(Pickup, SoundsAreSkippedWhileTheVehicleIsSounding) {
    PassengerFixture f;
    AudioSource& audio = *f.tractor->getComponent<AudioSource>();
    audio.clip = "fire";
    audio.loop = true;
    // A looping clip keeps the tractor's audio source busy for the whole test, so both the pickup
    // sound and the register sound find it in use.
    audio.play();
    pickUp(f, 1);
    // 40 steps of 0.02 s make 0.8 s, enough for the reward due at about 0.56 s.
    stayInTheHouseZone(f, 40);
    EXPECT_EQ(f.count("collect"), 0);
    EXPECT_EQ(f.count("cash_register"), 0);
    EXPECT_EQ(f.stored(keys::Cash), 15) << "the rest happens as ever";
}

// Drop-off --------------------------------------------------------------------------------------

TEST(DropOff, ThreePassengersJumpOffInThreeStepsAndPayFortyFiveOnce) {
    PassengerFixture f;
    pickUp(f, 3);
    const double entered = f.now();
    auto delivered = stayInTheHouseZone(f, 60);
    // The step the vehicle enters in has no stay yet; the first stay only marks the zone.
    EXPECT_TRUE(delivered[0].empty());
    EXPECT_TRUE(delivered[1].empty());
    EXPECT_EQ(delivered[2], std::vector<SceneObject*>{f.seats[2]}) << "the last seated first";
    EXPECT_EQ(delivered[3], std::vector<SceneObject*>{f.seats[1]});
    EXPECT_EQ(delivered[4], std::vector<SceneObject*>{f.seats[0]});
    for (size_t i = 5; i < delivered.size(); ++i) EXPECT_TRUE(delivered[i].empty()) << i;
    EXPECT_EQ(f.ps->peoplecount, -1);
    // The fixture starts with seven seats, and delivery removes three of them from the list for
    // good.
    EXPECT_EQ(f.ps->sittingpeople.size(), 4u) << "each delivered seat is used up";

    for (int k = 0; k < 3; ++k) {
        SceneObject& figure = *f.seats[k];
        Vec3 at = figure.localPosition();
        // The landing spot is checked as a range on x and z, while height, size and facing are
        // fixed.
        EXPECT_TRUE(at.x >= -0.5f && at.x <= 1 && at.z >= 1.5f && at.z <= 2) << k;
        EXPECT_NEAR(at.y, 0.05f, 1e-4f) << k;
        EXPECT_TRUE(near(figure.localScale(), {0.7f, 0.7f, 0.7f})) << k;
        EXPECT_TRUE(near(figure.localRotation() * Vec3{0, 0, 1}, {0, 0, -1})) << k;
        EXPECT_EQ(figure.getComponent<Animator>()->currentState(), "Victory Idle") << k;
    }
    EXPECT_EQ(f.house->getComponent<Animator>()->currentState(), "BarnAnim");
    EXPECT_EQ(f.stored(keys::Cash), 45);
    EXPECT_EQ(PlayerScriptAccess{*f.ps}.releasedpeople(), 0);
    EXPECT_EQ(f.count("cash_register"), 1) << "the later ones find the vehicle sounding";
    EXPECT_EQ(f.count(HapticPattern::MediumImpact), 3);
    EXPECT_TRUE(near(f.trailer2->localScale(), {0, 0, 0})) << "the passenger trailer vanishes";

    // The money effect appears by the house, hops to the vehicle at 2 s and is gone at 4.5 s.
    std::vector<SceneObject*> effects = f.copiesOf("MoneyFx");
    ASSERT_EQ(effects.size(), 1u);
    ObjectRef effect = effects[0];
    EXPECT_TRUE(near(effect->position(), test::kHouseAt + Vec3{-2, 1.5f, 0}));
    EXPECT_TRUE(f.ps->peoplecash);
    const double paid = entered + 3 * 0.02 + 0.5;  // delivered in the third step, paid 0.5 s later
    // The hop starts at 2 s, so by 3.1 s the effect has reached its place beside the vehicle and
    // given its one soft pulse.
    f.until(paid + 3.1);
    EXPECT_TRUE(near(effect->position(), f.tractor->position() + Vec3{0.5f, 0.5f, 0.5f}, 1e-2f));
    EXPECT_EQ(f.count(HapticPattern::SoftImpact), 1);
    f.until(paid + 4.6);
    EXPECT_FALSE(effect);
    EXPECT_FALSE(f.ps->peoplecash);
    EXPECT_EQ(f.stored(keys::Cash), 45);
}

// First visit: one figure leaves, but both villagers are paid for, 30. Second visit: the effect is
// still running, so two figures leave unpaid and releasedpeople stays at 1. After the effect ends,
// one more pickup makes it 2, and the next reward adds 30 for a total of 60.
TEST(DropOff, WhileAMoneyEffectRunsPaysNothingAndTheCountWaitsForTheNext) {
    PassengerFixture f;
    pickUp(f, 2);
    stayInTheHouseZone(f, 3);  // delivers seat 1 and pays for both
    leaveTheHouseZone(f);
    f.seconds(0.6);
    EXPECT_EQ(f.stored(keys::Cash), 30);

    // With seat 1 gone the list reads seat 0, seat 2, seat 3 and so on, so index 1 now means seat
    // 2.
    pickUp(f, 1);  // seat 2 (the list lost seat 1), while the effect still runs
    ASSERT_TRUE(f.ps->peoplecash);
    auto delivered = stayInTheHouseZone(f, 20);
    EXPECT_EQ(delivered[1], std::vector<SceneObject*>{f.seats[2]}) << "the zone was marked on the first visit";
    EXPECT_EQ(delivered[2], std::vector<SceneObject*>{f.seats[0]});
    leaveTheHouseZone(f);
    f.seconds(1);
    EXPECT_EQ(f.ps->peoplecount, -1);
    EXPECT_EQ(f.stored(keys::Cash), 30);
    EXPECT_EQ(PlayerScriptAccess{*f.ps}.releasedpeople(), 1);
    EXPECT_EQ(f.copiesOf("MoneyFx").size(), 1u);

    f.seconds(5);  // the effect has ended
    pickUp(f, 1);
    stayInTheHouseZone(f, 40);
    EXPECT_EQ(f.stored(keys::Cash), 60) << "both villagers picked up since the last reward";
}

// The first visit is cut short after one delivery, yet its reward covers both villagers and
// empties releasedpeople. The figure left behind can still trigger a reward, which then comes to 0
// * 15.
TEST(DropOff, FiguresLeftFromAnEarlierVisitStillShowTheRewardForNothing) {
    PassengerFixture f;
    pickUp(f, 2);
    stayInTheHouseZone(f, 3);
    leaveTheHouseZone(f);
    f.seconds(5);
    ASSERT_FALSE(f.ps->peoplecash);
    // The first reward shrank the trailer to zero. It is made visible again here so that the last
    // check can see it vanish a second time.
    f.trailer2->setLocalScale({1, 0.8f, 1});

    stayInTheHouseZone(f, 60);
    EXPECT_EQ(f.seats[0]->parent(), f.house);
    EXPECT_EQ(f.stored(keys::Cash), 30);
    EXPECT_EQ(f.copiesOf("MoneyFx").size(), 1u) << "a new effect, for 0 cash";
    EXPECT_TRUE(near(f.trailer2->localScale(), {0, 0, 0}));
}

// The zone is still marked as entered, but with peoplecount at -1 no delivery begins, so there is
// no impact, no effect and no cash.
TEST(DropOff, WithNoSeatTakenTheHouseZoneDoesNothing) {
    PassengerFixture f;
    stayInTheHouseZone(f, 50);
    EXPECT_TRUE(PlayerScriptAccess{*f.ps}.inhouseplace());
    EXPECT_TRUE(f.haptics.empty());
    EXPECT_FALSE(PlayerScript::onebyone);
    EXPECT_EQ(f.stored(keys::Cash), 0);
    EXPECT_TRUE(f.copiesOf("MoneyFx").empty());
}

}  // namespace
}  // namespace hr
