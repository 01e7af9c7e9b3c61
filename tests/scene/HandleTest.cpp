/*
 * Checks that handles to scene objects and components read empty once their target is gone, and
 * that copying a template redirects its inner handles to the copy. Destruction is delayed, so the
 * tests request it, step frames through the fixture and only then expect an empty handle. Holder
 * carries an object handle and a component handle, while Friendly adds a plain interface so that a
 * handle can have a type that is not itself a component.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"

namespace hr {
namespace {

using test::SceneFixture;

struct Holder : Behaviour {
    static constexpr std::string_view kTypeName = "Holder";
    ObjectRef target;
    ComponentRef<Holder> buddy;
    static void describe(Fields<Holder>& f) { f.add("target", &Holder::target).add("buddy", &Holder::buddy); }
};

TEST(Handles, ReadEmptyAfterDestructionTakesEffect) {
    SceneFixture f;
    SceneObject& o = f.scene->create("victim");
    Holder& h = o.addComponent<Holder>();
    ObjectRef ref = o.ref();
    ComponentRef<Holder> cref(&h);
    f.scene->destroy(o);
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    f.frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(f.scene->find("victim"), nullptr);
    // A new object in the same slot is not mistaken for the old one.
    SceneObject& fresh = f.scene->create("fresh");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(fresh.ref());
}

// An interface a component type implements beside Component, as the game's lower folders
// declare them for the folders above.
struct Greeter {
    virtual int greet() const = 0;

protected:
    // Protected and not virtual: nobody can delete a component through a Greeter pointer, so the
    // interface never takes part in ownership.
    ~Greeter() = default;
};
struct Friendly : Behaviour, Greeter {
    static constexpr std::string_view kTypeName = "Friendly";
    static void describe(Fields<Friendly>&) {}
    int greet() const override { return 7; }
};

TEST(Handles, InterfaceHandleFindsItsComponentAndReadsEmptyAfterDestruction) {
    SceneFixture f;
    SceneObject& o = f.scene->create("greeter");
    o.addComponent<Holder>();  // first on the object, so the interface is not at the front
    Friendly& friendly = o.addComponent<Friendly>();
    ComponentRef<Greeter> ref = f.scene->findObjectOfType<Greeter>();
    ASSERT_TRUE(ref);
    // The cast moves the pointer to the Greeter part of Friendly, which need not share the
    // component's address. The handle has to return that adjusted pointer, while its id stays the
    // component's.
    EXPECT_EQ(ref.get(), static_cast<Greeter*>(&friendly));
    EXPECT_EQ(ref->greet(), 7);
    EXPECT_EQ(ref.id(), friendly.id());
    EXPECT_FALSE(ComponentRef<Greeter>(nullptr));
    // Destroys the component alone; the object and its Holder are not part of the request.
    f.scene->destroy(friendly);
    f.frames(1);
    EXPECT_FALSE(ref);
}

TEST(Handles, DelayedDestructionOfObjectAndComponent) {
    SceneFixture f;
    SceneObject& parent = f.scene->create("parent");
    SceneObject& child = f.scene->create("child", &parent);
    Holder& h = parent.addComponent<Holder>();
    ObjectRef p = parent.ref(), c = child.ref();
    ComponentRef<Holder> cref(&h);
    // The checks fall at about 0.45, 0.55 and 1.05 s, on either side of the two delays, with a few
    // frames of margin so that rounding to whole frames cannot change the result.
    f.scene->destroy(h, 0.5f);
    f.scene->destroy(parent, 1.0f);
    f.seconds(0.45);
    EXPECT_TRUE(cref);
    f.seconds(0.1);
    EXPECT_FALSE(cref);
    EXPECT_TRUE(p);
    f.seconds(0.5);
    EXPECT_FALSE(p);
    EXPECT_FALSE(c) << "children go with their parent";
}

TEST(Handles, InstantiatePointsInternalReferencesIntoTheCopy) {
    SceneFixture f;
    SceneObject& tmpl = f.scene->createTemplate("Hay");
    tmpl.setTag("RedHay");
    SceneObject& inner = f.scene->create("inner", &tmpl);
    SceneObject& outside = f.scene->create("outside");
    Holder& h = tmpl.addComponent<Holder>();
    Holder& ih = inner.addComponent<Holder>();
    h.target = inner.ref();
    h.buddy = &ih;
    // This handle leaves the template, so the copy must keep pointing at the same outside object,
    // whereas the two above must move to the copied inner.
    ih.target = outside.ref();
    EXPECT_EQ(f.scene->findWithTag("RedHay"), nullptr) << "templates are not found";

    SceneObject& copy = f.scene->instantiate(tmpl, {1, 2, 3}, Quat::euler({0, 90, 0}));
    Holder* ch = copy.getComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->target.get(), copy.findChild("inner"));
    EXPECT_EQ(&ch->buddy->sceneObject(), copy.findChild("inner"));
    EXPECT_EQ(copy.findChild("inner")->getComponent<Holder>()->target.get(), &outside);
    EXPECT_EQ(copy.position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(f.scene->findWithTag("RedHay"), &copy);
}

}  // namespace
}  // namespace hr
