/*
 * Checks particle effects and render component fields by running scenes and reading component
 * state, with no picture drawn. The particle tests make effects through a shared helper, move time
 * on with the fixture's frames or seconds, then look at the particle list and the playing and
 * emitting flags. The field tests register the render components and set fields by name from text
 * or JSON, the way scene files do. They also check that a rejected value is named in the error
 * together with the accepted ones.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/FieldCodecs.h"

namespace hr {
namespace {

class ParticleEffectTest : public ::testing::Test {
protected:
    // Adds the effect to a new object at (3, 0, 4) and returns a reference to the component on it.
    // No frame has run yet, so each test decides how much time passes before its first check.
    ParticleEffect& effect(ParticleKind kind, bool playOnStart = true) {
        SceneObject& o = f.scene->create("Effect");
        o.setPosition({3, 0, 4});
        ParticleEffect& e = o.addComponent<ParticleEffect>();
        e.kind = kind;
        e.playOnStart = playOnStart;
        if (!playOnStart) e.stop();  // added to an active object, it started at once
        return e;
    }
    test::SceneFixture f;
};

TEST_F(ParticleEffectTest, ABurstFliesOutThenEnds) {
    for (ParticleKind kind : {ParticleKind::Explosion, ParticleKind::Sparkle, ParticleKind::Money}) {
        ParticleEffect& e = effect(kind);
        EXPECT_TRUE(e.isPlaying());
        // The burst comes out as time advances, so one frame has to run before the particles are
        // counted.
        f.frames(1);
        size_t burst = e.particles().size();
        EXPECT_EQ(burst, static_cast<size_t>(particleStyle(kind).burst));
        f.seconds(0.3);
        EXPECT_LE(e.particles().size(), burst) << "a burst emits once";
        // Together with the 0.3 seconds above, this must outlast the longest-lived particle of all
        // three kinds. A style with a longer life needs a longer wait here.
        f.seconds(2);
        EXPECT_TRUE(e.particles().empty());
        EXPECT_FALSE(e.isPlaying());
        // The effect has ended by itself at this point, so this covers a replay from the finished
        // state, not a restart part way through.
        e.play();
        f.frames(1);
        EXPECT_EQ(e.particles().size(), burst) << "playing again bursts again";
    }
}

TEST_F(ParticleEffectTest, FireBurnsUntilStoppedThenDiesDown) {
    ParticleEffect& fire = effect(ParticleKind::Fire);
    f.seconds(3);
    // isEmitting() tells whether new particles are being made, while isPlaying() stays true as
    // long as old ones are left. The checks after stop() rest on that difference.
    EXPECT_TRUE(fire.isEmitting());
    size_t burning = fire.particles().size();
    EXPECT_GT(burning, 5u);
    EXPECT_LE(burning, static_cast<size_t>(particleStyle(ParticleKind::Fire).maxParticles));
    for (const Particle& p : fire.particles()) EXPECT_GT(p.position.y, -0.5f) << "fire rises";
    fire.stop();
    EXPECT_TRUE(fire.isPlaying()) << "flames already out still burn";
    // The wait has to be longer than the life of a flame born just before stop().
    f.seconds(1.5);
    EXPECT_FALSE(fire.isPlaying());
}

TEST_F(ParticleEffectTest, PausedTimeFreezesParticles) {
    ParticleEffect& smoke = effect(ParticleKind::Smoke);
    f.seconds(1);
    f.engine.services().time.timeScale = 0;
    // Declared as a value, not a reference, so that the later positions are compared with a
    // snapshot and not with the live list itself.
    ParticleEffect::Particles before = smoke.particles();
    f.frames(30);
    ASSERT_EQ(smoke.particles().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(smoke.particles()[i].position, before[i].position);
}

TEST_F(ParticleEffectTest, WithoutPicturesNoParticlesAreMadeTillPicturesAre) {
    ParticleEffect& fire = effect(ParticleKind::Fire);
    ParticleEffect& boom = effect(ParticleKind::Explosion);
    // Switched off before any frame has run, so neither effect has had a chance to emit.
    f.engine.services().pictures = false;
    f.seconds(1);
    EXPECT_TRUE(fire.particles().empty());
    EXPECT_TRUE(boom.particles().empty());
    EXPECT_TRUE(fire.isEmitting()) << "play and stop still hold for when pictures are made";
    f.engine.services().pictures = true;
    f.seconds(0.5);
    // No second play() is needed: the fire was emitting all along and fills up once pictures are
    // on.
    EXPECT_FALSE(fire.particles().empty());
}

TEST_F(ParticleEffectTest, DeactivatingClearsAndReactivatingReplays) {
    ParticleEffect& fire = effect(ParticleKind::Fire);
    // The second effect is stopped at once and has playOnStart off. It shows that running the
    // scene does not start such an effect.
    ParticleEffect& idle = effect(ParticleKind::Fire, false);
    f.seconds(1);
    EXPECT_FALSE(idle.isPlaying());
    EXPECT_TRUE(idle.particles().empty());
    fire.sceneObject().setActive(false);
    // No frame runs between the deactivation and these checks, so the clearing has to happen at
    // once and not on the next update.
    EXPECT_FALSE(fire.isPlaying());
    EXPECT_TRUE(fire.particles().empty());
    fire.sceneObject().setActive(true);
    f.seconds(0.5);
    EXPECT_FALSE(fire.particles().empty());
}

TEST_F(ParticleEffectTest, ParticlesStartAtTheObjectAndStayBehindWhenItMoves) {
    ParticleEffect& smoke = effect(ParticleKind::Smoke);
    f.seconds(0.5);
    ASSERT_FALSE(smoke.particles().empty());
    Vec3 first = smoke.particles()[0].position;
    // Height is set to zero before measuring, because smoke climbs and only its distance over the
    // ground matters here.
    EXPECT_LT(distance(Vec3{first.x, 0, first.z}, {3, 0, 4}), 1.0f);
    smoke.sceneObject().setPosition({30, 0, 4});
    f.frames(1);
    // The object jumps from x 3 to x 30. A particle that followed would be near 30, while one left
    // behind started within 1 of x 3 and has drifted for just one more frame.
    EXPECT_LT(smoke.particles()[0].position.x, 5) << "world-space particles do not follow";
}

TEST(ParticleKinds, SceneFilesNameKindsAndBadNamesSayWhatIsKnown) {
    ComponentRegistry registry;
    registerRenderComponents(registry);
    const ComponentType* type = registry.find("ParticleEffect");
    ASSERT_TRUE(type);
    test::SceneFixture f;
    ParticleEffect& e = f.scene->create("E").addComponent<ParticleEffect>();
    FieldContext ctx;
    type->field("kind")->set(e, "money", ctx);
    EXPECT_EQ(e.kind, ParticleKind::Money);
    // Reading the field back gives the same word that set it, so a kind survives being written and
    // read again.
    EXPECT_EQ(type->field("kind")->get(e), "money");
    try {
        type->field("kind")->set(e, "confetti", ctx);
        // Reached only when set() throws nothing, so accepting the bad name fails the test instead
        // of passing unnoticed.
        FAIL() << "an unknown kind was taken";
    } catch (const FieldError& err) {
        std::string m = err.what();
        EXPECT_NE(m.find("confetti"), std::string::npos) << m;
        EXPECT_NE(m.find("fire, smoke, explosion, sparkle, money"), std::string::npos) << m;
    }
    ASSERT_TRUE(type->operation("play"));
    // The effect began playing when it was added, so it is stopped first. Otherwise the last check
    // would hold even if the operation did nothing.
    e.stop();
    type->operation("play")->call(e);
    EXPECT_TRUE(e.isPlaying());
}

TEST(MeshRendererFields, SceneFilesSetShapeAndMaterialsAndBadShapesAreNamed) {
    ComponentRegistry registry;
    registerRenderComponents(registry);
    for (const char* name : {"MeshRenderer", "ParticleEffect", "WorldText", "Light", "Fog", "Camera"})
        EXPECT_TRUE(registry.find(name)) << name;
    const ComponentType* type = registry.find("MeshRenderer");
    test::SceneFixture f;
    MeshRenderer& m = f.scene->create("Patch").addComponent<MeshRenderer>();
    FieldContext ctx;
    type->field("mesh")->set(m, "roof", ctx);
    // The first colour has three numbers and the second four. A missing alpha becomes 1, as the
    // check on part 7 shows.
    type->field("materials")->set(m, Json::parse("[[0.3, 0.3, 0.3], [1, 0, 0, 0.5]]"), ctx);
    EXPECT_EQ(m.mesh, Primitive::Roof);
    EXPECT_EQ(m.material(1), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(m.material(7), (Color{0.3f, 0.3f, 0.3f, 1})) << "parts without a material take the first";
    try {
        type->field("mesh")->set(m, "pyramid", ctx);
        FAIL() << "an unknown shape was taken";
    } catch (const FieldError& err) {
        std::string msg = err.what();
        EXPECT_NE(msg.find("pyramid"), std::string::npos) << msg;
        EXPECT_NE(msg.find("box, cylinder, cone, sphere, capsule, plane, roof"), std::string::npos) << msg;
    }
    m.materials.clear();
    // With no materials there is no first one to fall back on, so the answer is opaque white.
    EXPECT_EQ(m.material(0), (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace hr
