// Conversions between our math types and Bullet's, Bullet shapes for collider shapes, and the
// collision filters that ride on Bullet's shapes and objects (in their two user indices).
// Bullet's types are only named here; the definitions come with the .cpp files that use them.
#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/CollisionFilter.h"

class btVector3;
class btQuaternion;
class btTransform;
class btCollisionShape;
class btCollisionObject;

namespace hr {

btVector3 toBullet(Vec3 v);
btQuaternion toBullet(Quat q);
btTransform toBullet(Vec3 position, Quat rotation);
Vec3 fromBullet(const btVector3& v);
Quat fromBullet(const btQuaternion& q);

// The shape's size only; placement goes on the object or compound child that holds it.
std::unique_ptr<btCollisionShape> makeBulletShape(const ColliderShape& s);

// A shape or object never given a filter meets everything.
void setFilter(btCollisionShape& s, CollisionFilter f);
void setFilter(btCollisionObject& o, CollisionFilter f);
CollisionFilter filterOf(const btCollisionShape& s);
CollisionFilter filterOf(const btCollisionObject& o);

}  // namespace hr
