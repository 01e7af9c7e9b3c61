/*
 * Follows handles to objects, components and interfaces from the moment they are taken until their
 * target is gone. The usual course is to take a handle, call destroy, run frames so that the
 * pending destruction is carried out, and read the handle again. Other tests follow handle fields
 * through the copying of a template, and compare handles of two engines that live side by side or
 * one after the other. Holder carries the handle fields that a copy must redirect.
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
    // interface gives access but no ownership.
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
    // Searches by interface rather than by component type; the Holder added first does not
    // implement Greeter and has to be passed over.
    ComponentRef<Greeter> ref = f.scene->findObjectOfType<Greeter>();
    ASSERT_TRUE(ref);
    // The Greeter base can lie at another address than the component itself, so the expected
    // pointer goes through the same conversion.
    EXPECT_EQ(ref.get(), static_cast<Greeter*>(&friendly));
    EXPECT_EQ(ref->greet(), 7);
    // The handle carries the component's own id, which ties its life to the component and not to
    // the object.
    EXPECT_EQ(ref.id(), friendly.id());
    EXPECT_FALSE(ComponentRef<Greeter>(nullptr));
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
    // The due times are 0.5 s for the component and 1.0 s for its object. The handles are read at
    // about 0.45, 0.55 and 1.05 s, so each reading keeps 0.05 s clear of a due time and frame
    // rounding cannot tip it.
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
    // This target lies outside the template's tree, so the copy must go on pointing at the same
    // object, while the two references above must move to the copy's own inner.
    ih.target = outside.ref();
    EXPECT_EQ(f.scene->findWithTag("RedHay"), nullptr) << "templates are not found";

    SceneObject& copy = f.scene->instantiate(tmpl, {1, 2, 3}, Quat::euler({0, 90, 0}));
    Holder* ch = copy.getComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->target.get(), copy.findChild("inner"));
    EXPECT_EQ(&ch->buddy->sceneObject(), copy.findChild("inner"));
    EXPECT_EQ(copy.findChild("inner")->getComponent<Holder>()->target.get(), &outside);
    EXPECT_EQ(copy.position(), (Vec3{1, 2, 3}));
    // The copy took over the tag and is found by it, although the template with the same tag stays
    // hidden.
    EXPECT_EQ(f.scene->findWithTag("RedHay"), &copy);
}

// Each engine has tables of its own: two games in one process number their objects alike and
// still never reach each other's, through handles, tweens or placement stamps.
TEST(Handles, TwoEnginesWithTheSameSlotNumbersKeepToTheirOwnObjects) {
    SceneFixture a, b;
    SceneObject& inA = a.scene->create("in a");
    SceneObject& inB = b.scene->create("in b");
    Holder& holderA = inA.addComponent<Holder>();
    Holder& holderB = inB.addComponent<Holder>();
    ObjectRef refA = inA.ref(), refB = inB.ref();
    ComponentRef<Holder> crefA(&holderA), crefB(&holderB);
    // Equal slot numbers are what gives the rest its meaning: with different ones, a lookup in the
    // wrong engine's table could miss by luck.
    ASSERT_EQ(refA.id().index, refB.id().index) << "both tables start at the same slot";
    ASSERT_EQ(crefA.id().index, crefB.id().index);
    EXPECT_NE(refA, refB);
    EXPECT_EQ(refA.get(), &inA);
    EXPECT_EQ(refB.get(), &inB);
    EXPECT_EQ(crefA.get(), &holderA);
    EXPECT_EQ(crefB.get(), &holderB);

    const uint64_t stampB = inB.placementStamp();
    a.engine.tweens().move(inA, {4, 0, 0}, 0.1f);
    // Ten frames outlast the tween's 0.1 s, so the object stands exactly at its goal.
    a.frames(10);
    EXPECT_EQ(inA.position(), (Vec3{4, 0, 0}));
    EXPECT_EQ(inB.position(), (Vec3{0, 0, 0})) << "a's tween moved b's object";
    EXPECT_EQ(inB.placementStamp(), stampB);

    a.scene->destroy(inA);
    a.frames(1);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(crefA);
    EXPECT_EQ(refB.get(), &inB) << "a's destruction reached b";
    EXPECT_EQ(crefB.get(), &holderB);
    // Destruction takes effect only when a frame runs, so b needs a frame of its own before its
    // handles prove that nothing was pending there.
    b.frames(1);
    EXPECT_EQ(refB.get(), &inB);
}

// Destroying an engine frees its tables: its handles read empty, also once a later engine
// takes its place and fills the same slots.
TEST(Handles, AHandleFromAnEngineThatIsGoneReadsEmpty) {
    // Held by pointer so that the engine can end while the handles on the stack live on.
    auto gone = std::make_unique<SceneFixture>();
    SceneObject& old = gone->scene->create("old");
    ObjectRef oldRef = old.ref();
    ComponentRef<Holder> oldHolder(&old.addComponent<Holder>());
    // Used slots give the old tables generations above the first.
    for (int i = 0; i < 3; ++i) gone->scene->destroy(gone->scene->create("churn"));
    // Carries out the three destructions while the engine still stands. Until here the churn
    // objects lived side by side with the old one.
    gone->frames(1);
    gone.reset();
    // No table of the old engine is left at this point, so reading a handle must not depend on
    // one.
    EXPECT_FALSE(oldRef);
    EXPECT_FALSE(oldHolder);

    SceneFixture next;
    std::vector<ObjectRef> fresh;
    // Four objects, as many as the old engine held at once: the old one and three churned.
    for (int i = 0; i < 4; ++i) fresh.push_back(next.scene->create("fresh").ref());
    Holder& nextHolder = next.scene->objects().front()->addComponent<Holder>();
    EXPECT_EQ(fresh.front().id().index, oldRef.id().index);
    EXPECT_FALSE(oldRef) << "a new engine's object was taken for the old one";
    EXPECT_FALSE(oldHolder);
    // Live handles must still read full, or the empty readings above would prove nothing.
    for (ObjectRef r : fresh) EXPECT_TRUE(r);
    EXPECT_EQ(ComponentRef<Holder>(&nextHolder).get(), &nextHolder);
}

}  // namespace
}  // namespace hr
