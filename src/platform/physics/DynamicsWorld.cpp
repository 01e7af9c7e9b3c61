#include "platform/physics/DynamicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletConvert.h"

namespace hr {

DynamicsWorld::DynamicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Static solids are refreshed when they move, not every step.
    world_->setForceUpdateAllAabbs(false);
}

DynamicsWorld::~DynamicsWorld() = default;

void DynamicsWorld::step(float dt) {
    world_->stepSimulation(dt, 1, dt);
}

Vec3 DynamicsWorld::gravity() const {
    return fromBullet(world_->getGravity());
}

void DynamicsWorld::setGravity(Vec3 g) {
    world_->setGravity(toBullet(g));
}

}  // namespace hr
