/*
 * Checks the counters on the HUD and the end panels against the store, then the conversion of
 * leftover cash and hay into gems once a level has ended. The counter test forces a load, a stored
 * amount and an end state, and reads the labels one frame later. The conversion tests share a
 * helper that starts play, ends the level by a win or a loss and then steps frame by frame, noting
 * icon copies and the moments when the stored cash changes. The level-end flags are static and
 * outlive a fixture, so the test that sets them directly clears them again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LevelFixture.h"
#include "UIScriptAccess.h"
#include "levelflow/StoredKeys.h"

namespace hr {
namespace {

using test::LevelFixture;

constexpr Color kBlack{0, 0, 0, 1}, kRed{1, 0, 0, 1}, kWhite{1, 1, 1, 1};

TextLabel& text(LevelFixture& level, const char* name) { return *level.object(name).getComponent<TextLabel>(); }

TEST(Counters, FollowTheStoreAndWarnFullOnlyDuringPlay) {
    // The trailer in this scene is full at 20 pieces, so loads of 19 and 20 sit on either side of
    // the limit.
    enum class End { None, Won, Lost };
    struct Case {
        size_t aboard;
        End end;
        bool hayFlying;  // the end panel's hay flights have begun
        const char* hay;
        Color hayColour, endColour;
    };
    // "Full" holds through the end of a level (the explosion with a full load) until the hay
    // flies off to the end panel.
    const Case cases[] = {
        {20, End::None, false, "Full", kRed, kBlack}, {19, End::None, false, "7", kBlack, kBlack},
        {20, End::Won, false, "Full", kRed, kWhite},  {20, End::Lost, false, "Full", kRed, kWhite},
        {20, End::Lost, true, "7", kBlack, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aboard);
        LevelFixture level;
        level.frames(1);
        level.store->set(keys::Grass, 7);
        level.store->set(keys::Cash, 12);
        level.store->set(keys::Gem, 40);
        // The same object is pushed again and again because the label depends on the number of
        // entries, not on what they refer to.
        for (size_t i = 0; i < c.aboard; ++i) level.vehicle().Collectibles.push_back(level.object("Tractor").ref());
        GameManagerScript::LevelDone = c.end == End::Won;
        GameManagerScript::LevelFailed = c.end == End::Lost;
        UIScriptAccess screens{level.ui()};
        screens.StartGrassImgs() = c.hayFlying;
        screens.twobytwo() = c.hayFlying;  // a flight under way: the count stays as it is
        level.frames(1);
        EXPECT_EQ(text(level, "HUD Hay").text, c.hay);
        EXPECT_EQ(text(level, "HUD Hay").color, c.hayColour);
        for (const char* name : {"LC Hay", "LF Hay"}) {
            EXPECT_EQ(text(level, name).text, "7");
            EXPECT_EQ(text(level, name).color, c.endColour);
        }
        for (const char* name : {"HUD Cash", "LC Cash", "LF Cash"}) EXPECT_EQ(text(level, name).text, "12");
        for (const char* name : {"HUD Gems", "LC Gems", "LF Gems"}) EXPECT_EQ(text(level, name).text, "40");

        // One piece fewer: back to the count in black in the very next frame.
        level.vehicle().Collectibles.pop_back();
        // From 20 entries to 19, so "Full" has to give way even while the level counts as ended.
        level.frames(1);
        EXPECT_EQ(text(level, "HUD Hay").text, "7");
        EXPECT_EQ(text(level, "HUD Hay").color, kBlack);
    }
    // These are static: left set, they would make the next test's level look finished from its
    // first frame.
    GameManagerScript::LevelDone = GameManagerScript::LevelFailed = false;
}

// An ended level whose end screen has opened the conversion, watched frame by frame: every
// icon copy made, where it went, and what the store and the coin loop did in that frame.
struct Conversion {
    LevelFixture level;
    // The initialisers look the icons up in the scene, so level has to stay declared above these
    // members.
    ObjectRef cashIcon = level.object("Cash Icon").ref(), hayIcon = level.object("Hay Icon").ref();
    std::vector<ObjectRef> cashCopies, hayCopies;
    std::vector<double> cashFlights;
    bool loopOnAtFirstFlight = false, loopOffAfterLast = false;

    // The amounts are set after play has begun and before the level ends, so the conversion finds
    // exactly these numbers.
    Conversion(bool won, int cash, int grass) {
        level.until(2.5);
        level.ui().playbtn();
        level.store->set(keys::Cash, cash);
        level.store->set(keys::Grass, grass);
        if (won)
            level.manager().LevelDoneFunction();
        else
            level.manager().levelfailedfunc();
    }
    // Copies are recognised by bearing the original's name. A copy already noted is skipped and a
    // destroyed one stays in the list as an empty reference, so the size is the total ever made.
    void note(std::vector<ObjectRef>& copies, ObjectRef original) {
        for (SceneObject* o : level.scene().objects())
            if (o->name() == original->name() && o->ref() != original &&
                std::find(copies.begin(), copies.end(), o->ref()) == copies.end())
                copies.push_back(o->ref());
    }
    void run(double seconds) {
        for (double end = level.now() + seconds; level.now() < end;) {
            int cashBefore = level.store->get(keys::Cash);
            level.frames(1);
            note(cashCopies, cashIcon);
            note(hayCopies, hayIcon);
            // A flight is recognised by the stored cash changing within one frame. Hay flights are
            // seen through their copies alone and get no time.
            if (level.store->get(keys::Cash) == cashBefore) continue;
            cashFlights.push_back(level.now());
            // Read in the same frame as the change, so a loop switched on or off one frame late
            // fails the test.
            bool on = level.object("CollectLoop").activeSelf();
            if (cashFlights.size() == 1) loopOnAtFirstFlight = on;
            if (level.store->get(keys::Cash) == 0) loopOffAfterLast = !on;
        }
    }
};

TEST(GemConversion, AWinTurnsEachCashUnitIntoAGemWithOneFlightToTheCompletePanel) {
    Conversion c(true, 2, 0);
    c.level.store->set(keys::Gem, 5);
    // The complete screen opens 4 s after the win and starts converting 3 s later, so 6.95 s ends
    // just before the first flight.
    c.run(4 + 2.95);
    EXPECT_TRUE(c.cashFlights.empty()) << "not before the end screen's fourth step";
    c.run(1.5);
    ASSERT_EQ(c.cashFlights.size(), 2u);
    EXPECT_GE(c.cashFlights[1] - c.cashFlights[0], 0.1);
    EXPECT_EQ(c.level.store->get(keys::Gem), 7);
    EXPECT_EQ(c.level.store->get(keys::Cash), 0);
    EXPECT_TRUE(c.loopOnAtFirstFlight);
    EXPECT_TRUE(c.loopOffAfterLast) << "switched off by the frame that takes the last unit";
    EXPECT_EQ(c.cashCopies.size(), 2u);
    EXPECT_TRUE(c.hayCopies.empty());
    for (ObjectRef copy : c.cashCopies) EXPECT_FALSE(copy) << "gone 0.6 s after its flight";
    EXPECT_EQ(c.level.count(HapticPattern::SoftImpact), 2);
}

TEST(GemConversion, AFlightShrinksTheCopyOnItsWayAndPulsesTheGemCounters) {
    Conversion c(true, 1, 0);
    // Just past the 7 s mark: the single flight has begun, and its copy, which lasts 0.6 s, still
    // exists to be examined.
    c.run(7.2);
    ASSERT_EQ(c.cashCopies.size(), 1u);
    SceneObject& copy = *c.cashCopies[0];
    const double flight = c.cashFlights.at(0);
    EXPECT_EQ(copy.parent(), &c.level.object("LCBottom"));
    // The icon's world position reappears number for number as the copy's local position, although
    // the parent is now the panel.
    EXPECT_EQ(copy.localPosition(), c.level.object("Cash Icon").position());
    // In the middle of the pulse. Both panels' counters swell alike, whichever panel is showing.
    c.level.until(flight + 0.15);
    EXPECT_GT(c.level.object("LC Gem Counter").localScale().x, 1.0f);
    EXPECT_EQ(c.level.object("LC Gem Counter").localScale(), c.level.object("LF Gem Counter").localScale());
    // Late enough for the shrinking and the pulse to be over, early enough that the copy has not
    // been removed, so the reference is still valid.
    c.level.until(flight + 0.52);
    EXPECT_EQ(copy.getComponent<Widget>()->anchoredPosition, (Vec2{260, 400}));
    EXPECT_EQ(copy.localScale(), (Vec3{0, 0, 0}));
    EXPECT_EQ(c.level.object("LC Gem Counter").localScale(), (Vec3{1, 1, 1}));
}

TEST(GemConversion, ALossSendsBothChannelsSideBySideToTheFailedPanel) {
    Conversion c(false, 4, 2);
    c.run(2 + 3 + 1.5);
    EXPECT_EQ(c.cashCopies.size(), 4u);
    EXPECT_EQ(c.hayCopies.size(), 2u);
    // Four cash and two hay, one gem for each unit.
    EXPECT_EQ(c.level.store->get(keys::Gem), 6);
    EXPECT_EQ(c.level.store->get(keys::Grass), 0);
    EXPECT_FALSE(c.level.object("CollectLoop").activeSelf());
    for (const std::vector<ObjectRef>* copies : {&c.cashCopies, &c.hayCopies})
        for (ObjectRef copy : *copies) {
            // Copies from the early flights are already gone by now, so the parent is checked on
            // those that remain.
            if (copy) {
                EXPECT_EQ(copy->parent(), &c.level.object("LFBottom"));
            }
        }
}

TEST(GemConversion, RetryMidConversionStopsTheFlightsAndBanksTheRestAtOnce) {
    Conversion c(false, 10, 3);
    c.level.store->set(keys::Gem, 1);
    c.run(2 + 3 + 0.4);  // the failed panel opens the conversion 5 s after the explosion
    ASSERT_FALSE(c.cashFlights.empty());
    ASSERT_GT(c.level.store->get(keys::Cash), 0);
    const int cashLeft = c.level.store->get(keys::Cash);
    c.level.ui().retrybtn();
    // A flight moves one unit from cash or hay to gems, so the sum stays 1 + 10 + 3 = 14 wherever
    // the retry cuts in.
    EXPECT_EQ(c.level.store->get(keys::Gem), 14);
    c.level.ui().frame();  // a frame hook after the button, before the new scene
    // Retry has banked the remaining cash but left it in the store, so one more flight here would
    // count a unit twice.
    EXPECT_EQ(c.level.store->get(keys::Cash), cashLeft) << "no flight after retry";
    c.level.frames(2);
    EXPECT_EQ(c.level.store->get(keys::Gem), 14);
}

}  // namespace
}  // namespace hr
