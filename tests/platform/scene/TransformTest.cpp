#include <gtest/gtest.h>

#include "SceneFixture.h"

namespace hr {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerAppliesZThenXThenY) {
    // Roll 90 then pitch 90: +x goes to +y by z, stays +y under x... check a known composite.
    Quat q = Quat::euler({90, 90, 0});
    // Ry(90) * Rx(90): forward (0,0,1) -> Rx: (0,-1,0) -> Ry: (0,-1,0).
    expectNear(q * Vec3{0, 0, 1}, {0, -1, 0});
    // Up (0,1,0) -> Rx: (0,0,1) -> Ry: (1,0,0).
    expectNear(q * Vec3{0, 1, 0}, {1, 0, 0});
    Quat r = Quat::euler({0, 0, 90});
    expectNear(r * Vec3{1, 0, 0}, {0, 1, 0});
}

TEST(Transform, EulerRoundTrips) {
    for (Vec3 e : {Vec3{35, 0, 0}, Vec3{0, 90, 0}, Vec3{10, 200, 30}, Vec3{350, 45, 5}}) {
        Vec3 back = Quat::euler(e).toEuler();
        float d = angleBetween(Quat::euler(back), Quat::euler(e));
        EXPECT_LT(d, 0.01f) << e.x << "," << e.y << "," << e.z;
    }
    expectNear(Quat::euler({0, -180, 0}).toEuler(), {0, 180, 0}, 1e-2f);
}

TEST(Transform, ReparentingKeepsWorldPlacement) {
    test::SceneFixture f;
    SceneObject& trailer = f.scene->create("trailer");
    trailer.setPosition({10, 0, 5});
    trailer.setRotation(Quat::euler({0, 90, 0}));
    trailer.setLocalScale({2, 2, 2});
    SceneObject& hay = f.scene->create("hay");
    hay.setPosition({11, 1, 5});
    hay.setParent(&trailer);
    expectNear(hay.position(), {11, 1, 5});
    expectNear(hay.lossyScale(), {1, 1, 1});
    // Turned 90 degrees, the trailer's local +z points along world +x; scale 2 halves it.
    expectNear(hay.localPosition(), {0, 0.5f, 0.5f});
    trailer.setPosition({0, 0, 0});
    expectNear(hay.position(), {1, 1, 0});
    hay.setParent(nullptr);
    expectNear(hay.position(), {1, 1, 0});
    expectNear(hay.localScale(), {1, 1, 1});
}

TEST(Transform, DeactivatingAParentDeactivatesTheTree) {
    test::SceneFixture f;
    SceneObject& a = f.scene->create("a");
    SceneObject& b = f.scene->create("b", &a);
    a.setActive(false);
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(b.activeInHierarchy());
    a.setActive(true);
    EXPECT_TRUE(b.activeInHierarchy());
}

}  // namespace
}  // namespace hr
