/*
 * Checks paying at the gate: while the vehicle stays in the zone, cash moves unit by unit from the
 * store to the price label, and a label at zero or below wins the level. `Gate` sets label and
 * cash once the intro is over and places the vehicle straight in the zone. The tests then step
 * frames and read payments from the soft haptic pulses, tokens from the scene, and the result from
 * label, store and GameManagerScript::LevelDone. The last test covers which label texts count as a
 * price.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "LevelFixture.h"
#include "PlayerScriptAccess.h"
#include "levelflow/StoredKeys.h"

namespace hr {
namespace {

using test::LevelFixture;

// The small level after its intro, with the gate's label and the stored "Cash" as given.
struct Gate {
    LevelFixture level;
    WorldText& price = *level.object("GatePrice").getComponent<WorldText>();

    Gate(const char* label, int cash) {
        level.until(2.2);
        price.text = label;
        level.store->set(keys::Cash, cash);
        // Drops the pulses of the intro, so that those counted later come from the gate.
        level.haptics.clear();
    }
    void driveIn() { level.object("Tractor").setPosition({test::kGateZoneAt.x, 0, test::kGateZoneAt.z}); }
    // Tokens made so far: copies of the "Cash" template, alive or gone.
    void noteTokens(std::vector<ObjectRef>& seen) {
        for (SceneObject* o : level.scene().objects())
            if (o->name() == "Cash" && !o->isTemplate() && std::find(seen.begin(), seen.end(), o->ref()) == seen.end())
                seen.push_back(o->ref());
    }
};

// The number paid is the smaller of price and cash: 25 against 10 pays 10, leaves the label at 15
// and does not win. A label of 0 or -3 wins without a payment and keeps its text.
TEST(GatePayment, PaysOneUnitPerPauseUntilTheLabelReadsZeroAndThenWins) {
    struct Case {
        const char* label;
        int cash;
        int paid;
        int cashAfter;
        const char* labelAfter;
        bool won;
    };
    const Case cases[] = {
        {"25", 40, 25, 15, "0", true}, {"25", 10, 10, 0, "15", false}, {"10", 0, 0, 0, "10", false},
        {"0", 5, 0, 5, "0", true},     {"-3", 5, 0, 5, "-3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " with cash " + std::to_string(c.cash));
        Gate gate(c.label, c.cash);
        LevelFixture& level = gate.level;
        SceneObject& sfx = level.object("CashSfx");
        gate.driveIn();
        std::vector<double> payments;
        std::vector<ObjectRef> tokens;
        std::optional<double> won;
        double sfxOnSince = -1, longestSfx = 0;
        const double start = level.now();
        // Four seconds leave room for the longest case, 25 payments at least 0.1 s apart, or about
        // 2.5 s.
        while (level.now() < start + 4) {
            size_t before = level.haptics.size();
            level.frames(1);
            // Looks only at pulses added in this frame, which gives each payment the time of its
            // frame.
            for (size_t i = before; i < level.haptics.size(); ++i)
                if (level.haptics[i] == HapticPattern::SoftImpact) payments.push_back(level.now());
            if (!won && GameManagerScript::LevelDone) won = level.now();
            gate.noteTokens(tokens);
            // Measures each stretch in which the cash sound object is active. A stretch counts
            // once it ends, so a sound that never switches off leaves `longestSfx` at 0 and fails
            // the check below.
            if (sfx.activeSelf() && sfxOnSince < 0) sfxOnSince = level.now();
            if (!sfx.activeSelf() && sfxOnSince >= 0) {
                longestSfx = std::max(longestSfx, level.now() - sfxOnSince);
                sfxOnSince = -1;
            }
        }
        EXPECT_EQ(static_cast<int>(payments.size()), c.paid);
        EXPECT_EQ(static_cast<int>(tokens.size()), c.paid) << "one token per unit";
        EXPECT_EQ(level.store->get(keys::Cash), c.cashAfter);
        EXPECT_EQ(gate.price.text, c.labelAfter);
        EXPECT_EQ(won.has_value(), c.won);
        for (size_t i = 1; i < payments.size(); ++i) EXPECT_GE(payments[i] - payments[i - 1], 0.1 - 1e-6);
        if (c.paid > 0) {
            EXPECT_LT(payments.front() - start, 0.1) << "payment begins with the second stay step";
            EXPECT_LE(longestSfx, 0.2 + 1.5 / 60) << "the cash sound is a pulse";
            EXPECT_GT(longestSfx, 0);
        }
        if (won && c.paid > 0) {
            // The win is found by the attempt after the last payment, one pause of 0.1 s later,
            // not by the payment that brings the label to 0.
            EXPECT_NEAR(*won - payments.back(), 0.1, 0.03) << "won after the last pause";
        }
        EXPECT_EQ(level.count(HapticPattern::Success) > 0, c.won);
    }
}

TEST(GatePayment, ATokenStartsAtTheVehicleWithTheTemplatesTurnAndFliesToTheGate) {
    Gate gate("3", 3);
    gate.driveIn();
    std::vector<ObjectRef> tokens;
    while (tokens.empty()) {
        gate.level.frames(1);
        gate.noteTokens(tokens);
    }
    SceneObject& token = *tokens[0];
    SceneObject& vehicle = gate.level.object("Tractor");
    EXPECT_EQ(token.parent(), nullptr);
    // The frame that made it has already moved it a little way up its hop.
    Vec3 off = token.position() - vehicle.position();
    // Only the horizontal offset is checked, because the hop has already changed the height.
    EXPECT_LT(Vec2(off.x, off.z).length(), 0.1f);
    EXPECT_LT(angleBetween(token.rotation(), gate.level.scene().findTemplate("Cash")->rotation()), 0.01f);
    gate.level.seconds(1.0);
    EXPECT_LT((token.position() - test::kGatePlaceAt).length(), 0.05f);
}

// The success pattern marks the win: it plays once, however long the vehicle then waits in the
// zone (each stay step starts a payment that finds the label at 0), and the level is won once.
TEST(GatePayment, TheSuccessPatternPlaysOnceForTheWin) {
    struct Case {
        const char* label;
        int cash, cashAfter;
    };
    // Paid-for wins and a label that starts at 0 must both give a single pattern. Two seconds are
    // enough for three payments, and the five that follow would reveal a repeat.
    for (const Case& c : {Case{"1", 5, 4}, Case{"3", 3, 0}, Case{"0", 5, 5}}) {
        SCOPED_TRACE(std::string("label ") + c.label + ", cash " + std::to_string(c.cash));
        Gate gate(c.label, c.cash);
        gate.driveIn();
        gate.level.seconds(2);
        EXPECT_EQ(gate.price.text, "0");
        EXPECT_EQ(gate.level.count(HapticPattern::Success), 1);
        gate.level.seconds(5);
        EXPECT_EQ(gate.level.count(HapticPattern::Success), 1);
        EXPECT_EQ(gate.level.count("victory@GameManager"), 1);
        EXPECT_EQ(gate.level.store->get(keys::Cash), c.cashAfter);
    }
}

TEST(GatePayment, TheLabelStaysWhenTheVehicleLeavesAndPaymentResumesThere) {
    Gate gate("25", 30);
    gate.driveIn();
    gate.level.seconds(0.55);
    gate.level.object("Tractor").setPosition(test::kVehicleStart);
    // Lets a payment already under way finish before label and cash are read.
    gate.level.seconds(0.1);
    const std::string left = gate.price.text;
    const int cashLeft = gate.level.store->get(keys::Cash);
    EXPECT_LT(std::stoi(left), 25);
    gate.level.seconds(1);
    EXPECT_EQ(gate.price.text, left);
    EXPECT_EQ(gate.level.store->get(keys::Cash), cashLeft);
    // What left the store equals what the label lost: a label of 20 means 5 paid and 25 cash left.
    EXPECT_EQ(cashLeft, 30 - (25 - std::stoi(left)));
    gate.driveIn();
    gate.level.seconds(0.5);
    EXPECT_LT(std::stoi(gate.price.text), std::stoi(left));
}

// The whole text has to be the number, so a leading space, a plus sign or trailing characters
// reject it. 2147483647 is the largest int32_t; one more is refused and does not wrap.
TEST(GatePrice, OnlyADecimalIntegerIsAPrice) {
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"25", 25},
        {"0", 0},
        {"-3", -3},
        {"2147483647", 2147483647},
        {"", std::nullopt},
        {"ten", std::nullopt},
        {"12a", std::nullopt},
        {" 5", std::nullopt},
        {"+5", std::nullopt},
        {"1.5", std::nullopt},
        {"2147483648", std::nullopt},
    };
    for (auto [text, price] : cases) EXPECT_EQ(PlayerScript::parsePrice(text), price) << '"' << text << '"';
}

}  // namespace
}  // namespace hr
