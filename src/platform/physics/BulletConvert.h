// Conversions between our math types and Bullet's, and Bullet shapes for collider shapes.
// Bullet's types are only named here; the definitions come with the .cpp files that use them.
#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/physics/ColliderShape.h"

class btVector3;
class btQuaternion;
class btTransform;
class btCollisionShape;

namespace hr {

btVector3 toBullet(Vec3 v);
btQuaternion toBullet(Quat q);
btTransform toBullet(Vec3 position, Quat rotation);
Vec3 fromBullet(const btVector3& v);
Quat fromBullet(const btQuaternion& q);

// The shape's size only; placement goes on the object or compound child that holds it.
std::unique_ptr<btCollisionShape> makeBulletShape(const ColliderShape& s);

}  // namespace hr
