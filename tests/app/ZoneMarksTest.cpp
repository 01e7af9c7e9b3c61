// Every zone of the base scene (barn, sale, house, gate, the gold pads and the turbo pad, all on
// in level 12) covers the ground its mark shows: a probe in the vehicle's sensor category set
// down anywhere on the mark is in the zone, and one set just off the mark is not.
#include <gtest/gtest.h>

#include <set>

#include "PlayedLevel.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"

namespace hr {
namespace {

// A thin post that notes the objects whose triggers it stands in.
struct ZoneProbe : Behaviour {
    static constexpr std::string_view kTypeName = "ZoneProbe";
    static void describe(Fields<ZoneProbe>&) {}
    std::set<const SceneObject*> in;
    void triggerStay(Collider& other) override { in.insert(&other.sceneObject()); }
    void triggerEnter(Collider& other) override { in.insert(&other.sceneObject()); }
};

// A zone: a trigger the vehicle's sensor meets, drawn by a ground plane on the same object.
bool isZone(const SceneObject& o) {
    const BoxCollider* box = o.getComponent<BoxCollider>();
    const MeshRenderer* mark = o.getComponent<MeshRenderer>();
    return box && box->isTrigger() && box->category() == "field" && mark && mark->mesh == Primitive::Plane &&
           o.activeInHierarchy() && !o.isTemplate();
}

TEST(ZoneMarks, EveryZoneCoversTheGroundItsMarkShows) {
    test::PlayedLevel level(12);
    level.frames(3);
    Scene& s = level.scene();
    std::vector<SceneObject*> zones;
    for (SceneObject* o : s.objects())
        if (isZone(*o)) zones.push_back(o);
    ASSERT_GE(zones.size(), 8u) << "barn, sale, house, gate, gold, put back, bridge, turbo";

    SceneObject& post = s.create("Probe");
    auto& body = post.addComponent<RigidBody>();
    body.setUseGravity(false);
    auto& stick = post.addComponent<BoxCollider>();
    stick.setTrigger(true);
    stick.setCategory("vehicleSensor");
    stick.setSize({0.04f, 1.2f, 0.04f});
    stick.setCenter({0, 0.6f, 0});
    ZoneProbe& probe = post.addComponent<ZoneProbe>();
    level.frames(1);

    constexpr float kOff = 0.08f;  // how far past the mark's edge a post is off it
    for (SceneObject* zone : zones) {
        SCOPED_TRACE(zone->name());
        const MeshRenderer& mark = *zone->getComponent<MeshRenderer>();
        const Vec3 half = mark.size * 0.5f;
        // Points on the mark (inset a little from its edges) and just off each edge, in the
        // mark's own frame on the ground.
        for (float u : {-1.2f, -0.95f, 0.0f, 0.95f, 1.2f}) {
            for (float v : {-1.2f, -0.95f, 0.0f, 0.95f, 1.2f}) {
                const bool onMark = std::abs(u) < 1 && std::abs(v) < 1;
                const bool offMark = std::abs(u) > 1 || std::abs(v) > 1;
                auto edge = [&](float t, float h) { return std::abs(t) > 1 ? (t > 0 ? h + kOff : -h - kOff) : t * h; };
                const Vec3 local = mark.offset + Vec3{edge(u, half.x), 0, edge(v, half.z)};
                Vec3 at = zone->transformPoint(local);
                at.y = 0;
                post.setPosition(at);
                probe.in.clear();
                level.frames(2);
                const bool inZone = probe.in.count(zone) > 0;
                if (onMark) {
                    EXPECT_TRUE(inZone) << "on the mark at (" << at.x << ", " << at.z << "), not in the zone";
                }
                if (offMark) {
                    EXPECT_FALSE(inZone) << "off the mark at (" << at.x << ", " << at.z << "), in the zone";
                }
            }
        }
    }
}

}  // namespace
}  // namespace hr
