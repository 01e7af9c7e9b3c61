#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace hr {
namespace {

using test::Driver;
using test::PhysicsFixture;

using Names = CategoryNames;
const Names kEverything{"everything"};

struct Filter {
    std::string category = "default";
    Names mask = kEverything;
};

void apply(Collider& c, const Filter& f) {
    c.setCategory(f.category);
    c.setMask(f.mask);
}

// One rule for every way two colliders can meet: a trigger contact, a body driven into a
// static wall, and a body driven into another body (which Bullet tests part by part).
TEST(CollisionFilter, TwoCollidersMeetOnlyIfEachOnesCategoryIsInTheOthersMask) {
    struct Case {
        const char* name;
        Filter a, b;
        bool meet;
    };
    const Case cases[] = {
        {"both as by default", {}, {}, true},
        {"a category of its own meets a mask of everything", {"cart"}, {}, true},
        {"each in the other's mask", {"cart", {"wall"}}, {"wall", {"cart"}}, true},
        {"the other's category is not in the mask", {"cart", {"wall"}}, {"fence"}, false},
        {"one side only lets the other in", {"cart", {"wall"}}, {"wall", {"fence"}}, false},
        {"an empty mask meets nothing", {"cart", {}}, {}, false},
        {"the default category named in a mask", {"cart", {"default"}}, {}, true},
        {"everything among other names", {"cart", {"fence", "everything"}}, {"wall", {"cart"}}, true},
    };
    enum Meeting { Contact, StaticWall, BodyWall };
    const char* wayNames[] = {", contact", ", wall", ", body"};
    for (Meeting way : {Contact, StaticWall, BodyWall})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + wayNames[way]);
            PhysicsFixture f;
            SceneObject& cart = f.object("cart", {});
            apply(f.box(cart, {1, 1, 1}, false), c.a);
            if (way == Contact) {
                f.body(cart, true);
                f.listen(cart);
                apply(f.box(f.object("zone", {0.3f, 0, 0}), {1, 1, 1}, true), c.b);
                f.steps(2);
                EXPECT_EQ(f.count("cart:enter:zone"), c.meet ? 1u : 0u);
                continue;
            }
            f.body(cart, false);
            cart.addComponent<Driver>().velocity = {5, 0, 0};
            SceneObject& wall = f.object("wall", {3, 0, 0});
            apply(f.box(wall, {0.5f, 3, 3}, false), c.b);
            if (way == BodyWall) f.body(wall, true);
            f.steps(100);
            // The wall's face is at 2.75, so a cart it stops rests at 2.25.
            if (c.meet)
                EXPECT_NEAR(cart.position().x, 2.25f, 0.05f);
            else
                EXPECT_NEAR(cart.position().x, 10, 1e-3f);
        }
}

// The tractor's part meets the posts, its trailer's part does not: the trailer drives through
// the post in its lane, and the post in the tractor's lane stops the whole body.
TEST(CollisionFilter, EachSolidColliderOfABodyMeetsWhatItsOwnFilterMeets) {
    PhysicsFixture f;
    SceneObject& tractor = f.boxObject("tractor", {0, 0, 0}, {1, 1, 1}, false);
    f.body(tractor, false).setFrozenRotation({true, true, true});
    tractor.addComponent<Driver>().velocity = {5, 0, 0};
    SceneObject& trailer = f.boxObject("trailer", {0, 0, -3}, {1, 1, 1}, false, &tractor);
    trailer.getComponent<BoxCollider>()->setCategory("trailer");
    for (auto [name, at] : {std::pair{"post A", Vec3{3, 0, -3}}, std::pair{"post B", Vec3{6, 0, 0}}})
        f.boxObject(name, at, {0.5f, 3, 0.5f}, false).getComponent<BoxCollider>()->setMask({"default"});
    f.steps(100);
    EXPECT_NEAR(tractor.position().x, 5.25f, 0.05f) << "through post A, stopped by post B";
    EXPECT_NEAR(tractor.position().z, 0, 0.05f);
}

TEST(CollisionFilter, ChangingACategoryTakesEffectAtTheNextStep) {
    PhysicsFixture f;
    SceneObject& cart = f.boxObject("cart", {}, {1, 1, 1}, false);
    f.body(cart, true);
    f.listen(cart);
    auto& zone = *f.boxObject("zone", {0.3f, 0, 0}, {1, 1, 1}, true).getComponent<BoxCollider>();
    zone.setMask({"default"});
    f.steps(2);
    cart.getComponent<BoxCollider>()->setCategory("ghost");
    f.steps(2);
    zone.setMask({"ghost"});
    f.steps(1);
    EXPECT_EQ(f.log,
              (std::vector<std::string>{"cart:enter:zone", "cart:stay:zone", "cart:exit:zone", "cart:enter:zone"}));
}

}  // namespace
}  // namespace hr
