/*
 * Translates vectors, rotations, transforms and collider shapes into Bullet's types, and vectors
 * and rotations back. Shapes are built at the origin from sizes already in world units, with tiny
 * sizes raised to a floor. Filters travel as raw bits in the two user indices, so setFilter() and
 * filterOf() have to agree on which index holds what.
 */
#include "platform/physics/BulletConvert.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace hr {

namespace {
// Bullet wants sizes above zero; a collider scaled to nothing keeps a speck of a shape.
constexpr float kSmallest = 1e-4f;
// Boxes keep a margin this small so that their corners stay close to sharp.
constexpr float kBoxMargin = 0.005f;
}  // namespace

btVector3 toBullet(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion toBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
btTransform toBullet(Vec3 position, Quat rotation) { return btTransform(toBullet(rotation), toBullet(position)); }
Vec3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat fromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

std::unique_ptr<btCollisionShape> makeBulletShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 h{std::max(s.halfExtents.x, kSmallest), std::max(s.halfExtents.y, kSmallest),
                   std::max(s.halfExtents.z, kSmallest)};
            auto box = std::make_unique<btBoxShape>(toBullet(h));
            // Bullet takes the margin out of the box's inside, so the outer size stays. A smallest
            // half extent of 0.5 gets the full 0.005, one of 0.01 gets 0.0025.
            box->setMargin(std::min(kBoxMargin, 0.25f * std::min({h.x, h.y, h.z})));
            return box;
        }
        case ColliderShape::Kind::Sphere: return std::make_unique<btSphereShape>(std::max(s.radius, kSmallest));
        case ColliderShape::Kind::Capsule: {
            // Bullet's capsule height is the distance between the cap centres, without the caps,
            // hence twice the half segment.
            float r = std::max(s.radius, kSmallest), h = 2 * s.halfSegment;
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

// Bullet's user indices start at -1: every bit.
void setFilter(btCollisionShape& s, CollisionFilter f) {
    // The casts keep all 32 bits and filterOf() reverses them: a category of 0xFFFFFFFF is stored
    // as -1.
    s.setUserIndex(static_cast<int>(f.category));
    s.setUserIndex2(static_cast<int>(f.mask));
}
void setFilter(btCollisionObject& o, CollisionFilter f) {
    o.setUserIndex(static_cast<int>(f.category));
    o.setUserIndex2(static_cast<int>(f.mask));
}
CollisionFilter filterOf(const btCollisionShape& s) {
    return {static_cast<uint32_t>(s.getUserIndex()), static_cast<uint32_t>(s.getUserIndex2())};
}
CollisionFilter filterOf(const btCollisionObject& o) {
    return {static_cast<uint32_t>(o.getUserIndex()), static_cast<uint32_t>(o.getUserIndex2())};
}

}  // namespace hr
