#include "platform/physics/DynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletConvert.h"

namespace hr {

namespace {

// Its arrays grow to the scene's contacts on the first steps unless given room beforehand.
struct Solver : btSequentialImpulseConstraintSolver {
    void reserve(int bodies, int contacts) {
        m_tmpSolverBodyPool.reserve(bodies);
        m_tmpSolverContactConstraintPool.reserve(contacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(contacts);
        m_orderTmpConstraintPool.reserve(contacts);
        m_orderFrictionConstraintPool.reserve(contacts);
    }
};

// Bullet's own groups (static, kinematic) first, then ours.
struct FilterPairs : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        return filterOf(*static_cast<const btCollisionObject*>(a->m_clientObject))
            .meets(filterOf(*static_cast<const btCollisionObject*>(b->m_clientObject)));
    }
};

// Asked for each part of a body before it is tested against the other side's shape or parts.
bool partsMeet(const btCollisionShape* a, const btCollisionShape* b) { return filterOf(*a).meets(filterOf(*b)); }

// Bullet fills a pool of 4096 contact manifolds and 4096 pair algorithms up front (4.4 MB,
// all of it touched). A level has a few bodies among its solids, so a few hundred pairs at
// most; past the pool Bullet takes more from the heap, so a busier level only allocates.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

DynamicsWorld::DynamicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<Solver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Static solids are refreshed when they move, not every step.
    world_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<FilterPairs>();
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Process-wide in Bullet; every world sets the same function.
    gCompoundChildShapePairCallback = partsMeet;
    gCompoundCompoundChildShapePairCallback = partsMeet;
}

DynamicsWorld::~DynamicsWorld() = default;

void DynamicsWorld::prepare() {
    // The broadphase moves proxies that stay put into its fixed tree on its second pass; two
    // passes here leave that to the load rather than to the first steps.
    for (int pass = 0; pass < 2; ++pass) broadphase_->calculateOverlappingPairs(dispatcher_.get());
    // Each tree's pair-finding stack is kept between steps; it is sized now, not on first use.
    for (btDbvt& tree : broadphase_->m_sets) tree.m_stkStack.reserve(btDbvt::DOUBLE_STACKSIZE);
    const int pairs = world_->getPairCache()->getNumOverlappingPairs();
    static_cast<Solver&>(*solver_).reserve(world_->getNumCollisionObjects() + 1, 4 * pairs + 16);
}

void DynamicsWorld::step(float dt) { world_->stepSimulation(dt, 1, dt); }

Vec3 DynamicsWorld::gravity() const { return fromBullet(world_->getGravity()); }

void DynamicsWorld::setGravity(Vec3 g) { world_->setGravity(toBullet(g)); }

}  // namespace hr
