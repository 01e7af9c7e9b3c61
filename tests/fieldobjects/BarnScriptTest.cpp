/*
 * Drives a barn's coin pile through HarvestFixture: deliveries show coins one after another, a
 * sale pays for them, hides them and sends a money effect to the vehicle. Coins and effects move
 * by timed tweens, so the tests call the script and then step the clock before they look. Coin
 * visibility is read from scale, 0 for hidden and 1 for shown, while the count of unsold
 * deliveries is private and comes through BarnScriptAccess.
 */
#include <gtest/gtest.h>

#include "BarnScriptAccess.h"
#include "HarvestFixture.h"
#include "levelflow/StoredKeys.h"

namespace hr {
namespace {

using test::HarvestFixture;

// Compares exactly, since a hidden coin and a finished tween are expected to hold precisely 0 or
// 1; a coin part-way through its growth matches neither.
bool isScale(const SceneObject& o, float s) {
    Vec3 v = o.localScale();
    return v.x == s && v.y == s && v.z == s;
}

// The coins' authored places, read before the barn's start hook can touch anything.
std::vector<Vec3> restingPlaces(HarvestFixture& f) {
    std::vector<Vec3> out;
    for (SceneObject* c : f.coins) out.push_back(c->localPosition());
    return out;
}

TEST(BarnScript, AtStartThePileListsItselfThenItsActiveCoinsDepthFirstAndHidesThem) {
    HarvestFixture f;
    // A child of the second coin tells depth-first order from breadth-first: it must be listed
    // right after coins[1] and ahead of coins[2].
    SceneObject& nested = f.s->create("Nested", f.coins[1]);
    SceneObject& hidden = f.s->create("Hidden", f.pile);
    hidden.setActive(false);
    f.barnScript->start();  // again, with the extra coins in place

    std::vector<SceneObject*> expected = {f.pile, f.coins[0], f.coins[1], &nested};
    expected.insert(expected.end(), f.coins.begin() + 2, f.coins.end());
    std::vector<SceneObject*> listed;
    for (ObjectRef r : f.barnScript->Gcoins) listed.push_back(r.get());
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(isScale(*f.pile, 1));
    for (SceneObject* c : f.coins) EXPECT_TRUE(isScale(*c, 0)) << c->name();
    EXPECT_TRUE(isScale(nested, 0));
    EXPECT_TRUE(isScale(hidden, 1)) << "an inactive coin is not part of the pile";
}

TEST(BarnScript, EachDeliveryPopsTheNextCoinOutOfThePilesOriginOntoItsPlace) {
    HarvestFixture f;
    // Taken before the first delivery, because a delivered coin is moved to the pile's origin and
    // its place could no longer be read from it.
    auto places = restingPlaces(f);
    for (int i = 0; i < 3; ++i) f.barnScript->InitiateThisCoin();
    Vec3 start = f.coins[0]->localPosition();
    EXPECT_TRUE(start.x == 0 && start.y == 0 && start.z == 0) << "starts at the pile's origin";
    f.seconds(0.6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(isScale(*f.coins[i], 1)) << i;
        Vec3 p = f.coins[i]->localPosition();
        EXPECT_TRUE(p.x == places[i].x && p.y == places[i].y && p.z == places[i].z) << i;
    }
    EXPECT_TRUE(isScale(*f.coins[3], 0));
    EXPECT_TRUE(f.barnScript->collected);
    EXPECT_EQ(BarnScriptAccess{*f.barnScript}.Numberofcoins(), 3);
}

TEST(BarnScript, ASaleCreditsTheDeliveriesHidesThePileAndSendsAMoneyEffectToTheVehicle) {
    HarvestFixture f;
    // Starting from 7 shows that the sale adds to the stored cash: 7 + 3 deliveries = 10.
    f.store->set(keys::Cash, 7);
    for (int i = 0; i < 3; ++i) f.barnScript->InitiateThisCoin();
    f.seconds(0.6);
    f.driveTo({-4, 0, 8});
    f.frames(1);
    double sold = f.now();
    f.barnScript->CollectGCoins();

    EXPECT_EQ(f.stored(keys::Cash), 10);
    EXPECT_FALSE(f.barnScript->collected);
    EXPECT_EQ(BarnScriptAccess{*f.barnScript}.Numberofcoins(), 0);
    for (SceneObject* c : f.coins) EXPECT_TRUE(isScale(*c, 0)) << c->name();
    EXPECT_TRUE(isScale(*f.pile, 1));
    auto effects = f.copiesOf("MoneyFx");
    ASSERT_EQ(effects.size(), 1u);
    ObjectRef fx = effects[0];
    Vec3 at = fx->position();
    EXPECT_TRUE(at.x == 12 && at.y == 1.2f && at.z == 0) << "made 0.2 above the money box";
    EXPECT_EQ(fx->parent(), nullptr);

    // The checks sit on both sides of the expected moments: the effect still waits at 1.9 s, has
    // landed by 3.05 s, exists at 4.45 s and is gone at 4.55 s.
    f.until(sold + 1.9);
    EXPECT_EQ(fx->position().x, 12) << "waits 2 s at the barn";
    f.until(sold + 3.05);
    Vec3 landed = fx->position();
    // The vehicle was driven to (-4, 0, 8), so the effect lands 0.5 off it on each axis.
    EXPECT_NEAR(landed.x, -3.5f, 1e-4);
    EXPECT_NEAR(landed.y, 0.5f, 1e-4);
    EXPECT_NEAR(landed.z, 8.5f, 1e-4);
    EXPECT_GT(fx->localScale().x, 0) << "still shrinking over 2 s";
    f.until(sold + 4.45);
    EXPECT_TRUE(fx);
    f.until(sold + 4.55);
    EXPECT_FALSE(fx) << "removed 4.5 s after the sale";
    EXPECT_EQ(f.count(HapticPattern::SoftImpact), 0) << "the barn's money effect plays no haptics";
}

TEST(BarnScript, WithNoCoinShownSinceTheLastSaleASaleDoesNothing) {
    struct Case {
        const char* what;
        int deliveriesBefore;
    };
    const Case cases[] = {{"nothing ever delivered", 0}, {"right after a sale", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HarvestFixture f;
        for (int i = 0; i < c.deliveriesBefore; ++i) f.barnScript->InitiateThisCoin();
        f.seconds(0.6);
        // Without deliveries the first sale is skipped, so the sale under test is the first one
        // this barn sees.
        if (c.deliveriesBefore) f.barnScript->CollectGCoins();
        int32_t cash = f.stored(keys::Cash);
        size_t effects = f.copiesOf("MoneyFx").size();
        f.barnScript->CollectGCoins();
        EXPECT_EQ(f.stored(keys::Cash), cash);
        EXPECT_EQ(f.copiesOf("MoneyFx").size(), effects);
        EXPECT_TRUE(isScale(*f.pile, 1));
        for (SceneObject* coin : f.coins) EXPECT_TRUE(isScale(*coin, 0));
    }
}

TEST(BarnScript, AfterASaleThePileRefillsFromItsFirstCoin) {
    HarvestFixture f;
    auto places = restingPlaces(f);
    for (int i = 0; i < 4; ++i) f.barnScript->InitiateThisCoin();
    f.seconds(0.6);
    f.barnScript->CollectGCoins();
    f.barnScript->InitiateThisCoin();
    f.seconds(0.6);
    EXPECT_TRUE(isScale(*f.coins[0], 1));
    Vec3 p = f.coins[0]->localPosition();
    EXPECT_TRUE(p.x == places[0].x && p.y == places[0].y && p.z == places[0].z);
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(isScale(*f.coins[i], 0)) << i;
}

TEST(BarnScript, ACoinStillGrowingAtASaleComesBackAndMakesTheNextSaleRunForNothing) {
    HarvestFixture f;
    f.barnScript->InitiateThisCoin();
    // 0.2 s leaves the growth tween unfinished. The sale sets the scale and the count to 0 but the
    // tween keeps writing, so 0.5 s later the coin stands at 1 with no delivery behind it.
    f.seconds(0.2);
    f.barnScript->CollectGCoins();
    EXPECT_EQ(f.stored(keys::Cash), 1) << "credited though not fully grown";
    EXPECT_TRUE(isScale(*f.coins[0], 0));
    f.seconds(0.5);
    EXPECT_TRUE(isScale(*f.coins[0], 1)) << "its scale tween ran on";

    f.barnScript->CollectGCoins();
    EXPECT_EQ(f.stored(keys::Cash), 1) << "credits nothing";
    // The first effect is about 0.5 s old and lives 4.5 s, so both are still in the scene to be
    // counted.
    EXPECT_EQ(f.copiesOf("MoneyFx").size(), 2u) << "but still makes a money effect";
    EXPECT_TRUE(isScale(*f.coins[0], 0));
    f.barnScript->CollectGCoins();
    EXPECT_EQ(f.copiesOf("MoneyFx").size(), 2u) << "the pile is empty now";
}

TEST(BarnScript, DeliveriesPastTheLastCoinShowNothingButStillSell) {
    HarvestFixture f(HarvestFixture::Settings{.coins = 3});
    // Five deliveries on three coins: the count keeps rising past the pile's end, and the sale
    // pays 5.
    for (int i = 0; i < 5; ++i) f.barnScript->InitiateThisCoin();
    f.seconds(0.6);
    for (SceneObject* c : f.coins) EXPECT_TRUE(isScale(*c, 1));
    EXPECT_TRUE(isScale(*f.pile, 1));
    f.barnScript->CollectGCoins();
    EXPECT_EQ(f.stored(keys::Cash), 5) << "no delivered piece loses its cash";
}

TEST(BarnScript, TheSpaceKeySellsWhereverTheVehicleIsOncePerPress) {
    HarvestFixture f;
    for (int i = 0; i < 2; ++i) f.barnScript->InitiateThisCoin();
    f.seconds(0.6);
    f.engine.input().setKey(Key::Space, true);
    f.frames(1);
    EXPECT_EQ(f.stored(keys::Cash), 2);
    f.barnScript->InitiateThisCoin();
    f.seconds(0.6);
    EXPECT_EQ(f.stored(keys::Cash), 2) << "holding the key sells no more";
    f.engine.input().setKey(Key::Space, false);
    // A frame with the key up comes between the two presses. The third piece, delivered while the
    // key was held, is then sold by the second press: 2 + 1 = 3.
    f.frames(1);
    f.engine.input().setKey(Key::Space, true);
    f.frames(1);
    EXPECT_EQ(f.stored(keys::Cash), 3);
    EXPECT_EQ(f.count(HapticPattern::SoftImpact), 0) << "the key sale has no haptic impact";
}

}  // namespace
}  // namespace hr
