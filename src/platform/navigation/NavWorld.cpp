/*
 * Builds a navigation mesh from a scene's boxes, moves agents over it through a crowd and cuts
 * obstacles out of it. Changes to boxes or settings only mark the mesh stale; the next step,
 * frame, nearest-point query or destination request rebuilds it. A rebuild discards tiles and
 * crowd together, then agents join again and obstacles are carved again. Each frame applies
 * obstacle changes, passes outside changes of agents to the crowd, steps the crowd and writes the
 * result to the objects.
 */
#include "platform/navigation/NavWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavBox.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMeshTiles.h"
#include "platform/navigation/NavObstacle.h"
#include "platform/scene/Scene.h"

namespace hr {

namespace {

// A destination counts as on the mesh when a mesh point lies this close to it.
constexpr Vec3 kDestinationReach{2, 2, 2};
// Arrival with no stopping distance: close enough that the crowd's slow final approach ends.
constexpr float kArrivalTolerance = 0.05f;
// Long frames are stepped in pieces so that agents do not cut corners.
constexpr float kMaxCrowdStep = 0.1f;
constexpr int kMaxCrowdSteps = 5;
constexpr float kTurnSpeedSquared = 0.01f;  // slower than 0.1 m/s keeps the heading
constexpr float kDefaultAgentRadius = 0.5f;
// How far sideways an agent whose ground was carved away looks for somewhere to stand.
constexpr float kReplaceReach = 2.5f;

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool positive(Vec3 v) { return finite(v) && v.x > 0 && v.y > 0 && v.z > 0; }
Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
std::string text(Vec3 v) {
    std::string out = "[";
    out += std::to_string(v.x);
    out += ", ";
    out += std::to_string(v.y);
    out += ", ";
    out += std::to_string(v.z);
    out += "]";
    return out;
}
std::string where(const Component& c) {
    return std::string(c.type().name) + " on object \"" + c.sceneObject().name() + "\"";
}

// The three low bits of i choose the side on x, y and z: i = 5 is +x, -y, +z. Each corner goes
// through the object's transform, so a turned box stays turned in the mesh input.
NavBoxCorners worldCorners(const SceneObject& o, Vec3 center, Vec3 size) {
    NavBoxCorners out;
    for (int i = 0; i < 8; ++i) {
        Vec3 local{center.x + size.x * ((i & 1) ? 0.5f : -0.5f), center.y + size.y * ((i & 2) ? 0.5f : -0.5f),
                   center.z + size.z * ((i & 4) ? 0.5f : -0.5f)};
        out[static_cast<size_t>(i)] = o.transformPoint(local);
    }
    return out;
}

// Heading of the object's forward axis in the ground plane, in radians: 0 facing +z, pi/2 facing
// +x. Any tilt is dropped.
float yawOf(const SceneObject& o) {
    Vec3 f = o.rotation() * Vec3{0, 0, 1};
    return std::atan2(f.x, f.z);
}

}  // namespace

NavWorld::NavWorld(Scene& scene) : scene_(scene) {}

// The crowd is made on a reference to the tiles, so it must be gone before they are. build() drops
// them in the same order.
NavWorld::~NavWorld() {
    crowd_.reset();
    tiles_.reset();
}

void NavWorld::configure(const NavSettings& s) {
    assert(s.cellSize > 0 && s.cellHeight > 0 && s.agentHeight > 0 && s.maxClimb >= 0 && s.agentRadius >= 0 &&
           "NavSettings: sizes must be positive (agentRadius and maxClimb may be 0)");
    assert(s.tileCells >= 8 && s.maxAgents > 0 && s.maxObstacles > 0 &&
           "NavSettings: tileCells at least 8, room for one agent and one obstacle");
    // The current mesh stays in use until ensureBuilt() or build() runs; here it is only marked
    // stale.
    settings_ = s;
    shapesDirty_ = true;
}

void NavWorld::report(const std::string& line) const { scene_.services().log.write("navigation: " + line); }

float NavWorld::agentRadius() const { return tiles_ ? tiles_->agentRadius() : 0; }
int NavWorld::tileCount() const { return tiles_ ? tiles_->tileCount() : 0; }
int NavWorld::polygonCount() const { return tiles_ ? tiles_->polygonCount() : 0; }

// Building ---------------------------------------------------------------------------------

bool NavWorld::build() {
    // Crowd indices and carve references belong to the objects destroyed below. They are cleared
    // first so that none is later used on the new crowd or tiles. Destinations are kept, and
    // joinCrowd() asks for them again.
    for (NavAgent* a : agents_) a->crowd_.index = -1;
    for (NavObstacle* o : obstacles_) o->carvedRef_ = 0;
    carved_.clear();
    crowd_.reset();
    tiles_.reset();
    // Cleared before the work, so a failed build is not repeated every frame. Another try needs a
    // change of boxes or settings, or a direct call of build().
    shapesDirty_ = false;

    NavGeometry geometry;
    for (NavBox* g : boxes_) {
        if (g->role != NavBox::Role::Ground || !g->isActiveAndEnabled()) continue;
        // Ground may be flat: a size of 10, 0, 10 passes. Blockers below need all three sides
        // positive.
        if (!finite(g->center) || !finite(g->size) || g->size.x <= 0 || g->size.z <= 0 || g->size.y < 0) {
            report(where(*g) + ": size " + text(g->size) + " needs positive width and depth; left out of the mesh");
            continue;
        }
        geometry.ground.push_back(worldCorners(g->sceneObject(), g->center, g->size));
    }
    for (NavBox* b : boxes_) {
        if (b->role != NavBox::Role::Blocker || !b->isActiveAndEnabled()) continue;
        if (!finite(b->center) || !positive(b->size)) {
            report(where(*b) + ": size " + text(b->size) + " must be positive on every side; left out of the mesh");
            continue;
        }
        geometry.blockers.push_back(worldCorners(b->sceneObject(), b->center, b->size));
    }
    // Without a set radius the widest listed agent decides, disabled ones included: radii 0.3 and
    // 0.6 give 0.6. With no usable radius the default applies. An agent added later does not widen
    // the clearance; joinCrowd() reports it if it is too wide.
    float radius = settings_.agentRadius;
    if (radius <= 0) {
        for (NavAgent* a : agents_)
            if (std::isfinite(a->radius) && a->radius > 0) radius = std::max(radius, a->radius);
        if (radius <= 0) radius = kDefaultAgentRadius;
    }

    std::string error;
    tiles_ = NavMeshTiles::build(settings_, radius, geometry, error);
    if (!tiles_) {
        buildFailed_ = true;
        report("scene \"" + scene_.name() + "\" has no navigation mesh: " + error + "; agents stay where they are");
        return false;
    }
    crowd_ = std::make_unique<NavCrowd>(*tiles_, settings_.maxAgents);
    if (!crowd_->ready()) {
        // Tiles and crowd exist together or not at all. frame() and setDestination() test only for
        // the mesh and then use the crowd.
        crowd_.reset();
        tiles_.reset();
        buildFailed_ = true;
        report("could not make a crowd of " + std::to_string(settings_.maxAgents) + " agents");
        return false;
    }
    buildFailed_ = false;
    for (NavAgent* a : agents_)
        if (a->isActiveAndEnabled()) joinCrowd(*a);
    // Replacing the queue, rather than adding to it, lists each obstacle once, including those
    // that were already waiting.
    obstacleQueue_ = obstacles_;
    applyObstacles();
    return true;
}

bool NavWorld::ensureBuilt() {
    // A stale mesh is rebuilt even if one exists, and this can give every agent a new crowd index.
    // Callers must read indices after this call.
    if (shapesDirty_) return build();
    return tiles_ != nullptr;
}

void NavWorld::addBox(NavBox& b) {
    boxes_.push_back(&b);
    shapesDirty_ = true;
}
void NavWorld::removeBox(NavBox& b) {
    std::erase(boxes_, &b);
    shapesDirty_ = true;
}

// Queries ------------------------------------------------------------------------------------

std::optional<Vec3> NavWorld::nearestPoint(Vec3 point, float maxDistance) {
    // The negated comparison also refuses NaN. Bad distances are refused before ensureBuilt(), so
    // they do not cause a build.
    if (!(maxDistance >= 0) || !std::isfinite(maxDistance) || !ensureBuilt()) return std::nullopt;
    std::optional<Vec3> p = tiles_->nearest(point, {maxDistance, maxDistance, maxDistance});
    // The search reach is given per axis, so a diagonal hit can be too far: with maxDistance 1, a
    // point off by 0.9 on x and z is 1.27 away and is refused. The small margin forgives rounding.
    if (!p || distance(*p, point) > maxDistance + 1e-4f) return std::nullopt;
    return p;
}

// Frame work ----------------------------------------------------------------------------------

void NavWorld::fixedStep(float) { ensureBuilt(); }

void NavWorld::frame(float dt) {
    if (!ensureBuilt()) return;
    // Obstacles go first so that agents are placed and stepped on the mesh as it is now carved.
    applyObstacles();
    for (NavAgent* a : agents_) syncAgent(*a);
    if (dt > 0) {
        // A dt of 0.25 gives 3 steps of about 0.083. A dt of 1 would need 10 but is held to 5
        // steps of 0.2, so a very long frame costs bounded work and takes longer pieces than
        // kMaxCrowdStep.
        const int steps = std::clamp(static_cast<int>(std::ceil(dt / kMaxCrowdStep)), 1, kMaxCrowdSteps);
        for (int i = 0; i < steps; ++i) crowd_->update(dt / static_cast<float>(steps));
    }
    for (NavAgent* a : agents_) moveObject(*a);
}

// Agents ---------------------------------------------------------------------------------------

namespace {

// Copies the agent's fields, replacing each unusable one by its fallback. Only the first bad field
// is described in why, but all of them are replaced. The component's own fields are not changed.
NavAgentParams paramsOf(NavAgent& a, bool& bad, std::string& why) {
    NavAgentParams p;
    auto take = [&](float value, bool ok, float fallback, const char* name, const char* rule) {
        if (ok) return value;
        if (!bad)
            why = std::string(name) + " " + std::to_string(value) + " must be " + rule + "; using " +
                  std::to_string(fallback);
        bad = true;
        return fallback;
    };
    p.speed = take(a.speed, std::isfinite(a.speed) && a.speed >= 0, 0, "speed", "0 or more");
    p.radius = take(a.radius, std::isfinite(a.radius) && a.radius > 0, kDefaultAgentRadius, "radius", "positive");
    p.height = take(a.height, std::isfinite(a.height) && a.height > 0, 2, "height", "positive");
    p.acceleration =
        take(a.acceleration, std::isfinite(a.acceleration) && a.acceleration >= 0, 0, "acceleration", "0 or more");
    p.stopped = a.isStopped;
    return p;
}

}  // namespace

// This only lists the agent. It enters the crowd through agentLiveChanged() or the next build.
void NavWorld::addAgent(NavAgent& a) { agents_.push_back(&a); }

void NavWorld::removeAgent(NavAgent& a) {
    // Leaving first frees the crowd slot while the agent still knows its index.
    leaveCrowd(a);
    std::erase(agents_, &a);
}

void NavWorld::agentLiveChanged(NavAgent& a) {
    if (a.isActiveAndEnabled()) {
        joinCrowd(a);
    } else {
        leaveCrowd(a);
        // A disabled agent forgets its goal, so it stands when enabled again. leaveCrowd() alone
        // keeps the goal.
        a.crowd_.hasDestination = false;
    }
}

void NavWorld::joinCrowd(NavAgent& a, float reach) {
    // Does nothing without a crowd or for an agent already in it, so build() and
    // agentLiveChanged() may both call it.
    if (!crowd_ || a.crowd_.index >= 0) return;
    bool bad = false;
    std::string why;
    const NavAgentParams p = paramsOf(a, bad, why);
    if (bad && !a.crowd_.reported) report(where(a) + ": " + why);
    SceneObject& o = a.sceneObject();
    const int index = crowd_->add(o.position(), p, reach);
    // The index stays -1 when the crowd is full, and the frame work skips such an agent. It is
    // tried again when it is next enabled or the mesh is rebuilt.
    if (index < 0) {
        if (!a.crowd_.reported)
            report(where(a) + ": the crowd is full (" + std::to_string(settings_.maxAgents) +
                   " agents, see NavSettings::maxAgents); it stays where it is");
        a.crowd_.reported = true;
        return;
    }
    if (p.radius > tiles_->agentRadius() + 1e-3f && !a.crowd_.reported) {
        report(where(a) + ": radius " + std::to_string(p.radius) + " is wider than the " +
               std::to_string(tiles_->agentRadius()) + " the mesh keeps clear (NavSettings::agentRadius)");
        bad = true;
    }
    // One flag covers all of an agent's messages, so each agent complains once and not on every
    // rejoin.
    a.crowd_.reported = a.crowd_.reported || bad;
    a.crowd_.index = index;
    a.crowd_.brakeSpeed = 0;
    // The applied values record what the crowd was last given; syncAgent() compares against them
    // to skip needless updates.
    a.crowd_.appliedSpeed = p.speed;
    a.crowd_.appliedRadius = p.radius;
    a.crowd_.appliedHeight = p.height;
    a.crowd_.appliedAcceleration = p.acceleration;
    a.crowd_.appliedStopped = p.stopped;
    a.crowd_.lastPosition = o.position();
    a.crowd_.stamp = o.placementStamp();
    // Set again once moveObject() finds the agent on the mesh. Until then an agent off the mesh is
    // not moved to new ground, which keeps a failed placement from repeating each frame.
    a.crowd_.walked = false;
    // Resumes a goal that survived a rebuild or an outside move. An agent that had arrived stays
    // where it is put.
    if (a.crowd_.hasDestination && !a.crowd_.arrived) requestMove(a);
}

// Keeps the destination and the arrival flag, on which a joinCrowd() right after this relies.
void NavWorld::leaveCrowd(NavAgent& a) {
    if (a.crowd_.index < 0) return;
    if (crowd_) crowd_->remove(a.crowd_.index);
    a.crowd_.index = -1;
}

void NavWorld::requestMove(NavAgent& a) {
    // An agent off the mesh, or a goal with no mesh point in reach, loses its destination and
    // stands.
    if (!crowd_->onMesh(a.crowd_.index) ||
        !crowd_->requestTarget(a.crowd_.index, a.crowd_.destination, kDestinationReach)) {
        a.crowd_.hasDestination = false;
    }
}

bool NavWorld::setDestination(NavAgent& a, Vec3 target) {
    if (!a.isActiveAndEnabled() || !ensureBuilt()) return false;
    const int index = a.crowd_.index;
    std::optional<Vec3> snapped;
    // A non-finite target or an agent off the mesh leaves snapped empty, and that also cancels any
    // earlier destination below.
    if (index >= 0 && finite(target) && crowd_->onMesh(index))
        snapped = crowd_->requestTarget(index, target, kDestinationReach);
    if (!snapped) {
        resetPath(a);
        return false;
    }
    // The snapped point is stored rather than the target, so a later rejoin asks for a point that
    // was on the mesh.
    a.crowd_.destination = *snapped;
    a.crowd_.end = *snapped;
    a.crowd_.hasDestination = true;
    a.crowd_.arrived = false;
    a.crowd_.brakeSpeed = 0;
    return true;
}

void NavWorld::resetPath(NavAgent& a) {
    // An agent outside the crowd has no target there, so only its flags are cleared.
    if (a.crowd_.index >= 0) crowd_->resetTarget(a.crowd_.index);
    a.crowd_.hasDestination = false;
    a.crowd_.arrived = false;
}

bool NavWorld::pathPending(const NavAgent& a) const {
    return a.crowd_.index >= 0 && a.crowd_.hasDestination && !a.crowd_.arrived && crowd_->pending(a.crowd_.index);
}

// Returns 0 without a destination, infinity while the path is still being found, then the length
// along the path. Infinity keeps a test such as "less than 1 left" from passing too early.
float NavWorld::remainingDistance(const NavAgent& a) const {
    const int index = a.crowd_.index;
    if (index < 0 || !a.crowd_.hasDestination) return 0;
    // On arrival the crowd's target was reset, so the distance is measured straight to the stored
    // end, ignoring height.
    if (a.crowd_.arrived) {
        Vec3 d = a.crowd_.end - crowd_->position(index);
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    if (crowd_->pending(index)) return std::numeric_limits<float>::infinity();
    return crowd_->pathLength(index);
}

Vec3 NavWorld::velocity(const NavAgent& a) const {
    return a.crowd_.index >= 0 ? crowd_->velocity(a.crowd_.index) : Vec3{};
}

bool NavWorld::onMesh(const NavAgent& a) const { return a.crowd_.index >= 0 && crowd_->onMesh(a.crowd_.index); }

// Before the crowd steps: an object moved by someone else is placed again where it now stands,
// and changed fields reach the crowd.
void NavWorld::syncAgent(NavAgent& a) {
    NavAgent::CrowdState& c = a.crowd_;
    if (c.index < 0) return;
    // A different stamp means the object was placed by something other than moveObject().
    // Rejoining starts the agent at its new position and also takes over its fields, so nothing is
    // left to compare.
    if (a.sceneObject().placementStamp() != c.stamp) {
        leaveCrowd(a);
        joinCrowd(a);
        return;
    }
    bool bad = false;
    std::string why;
    NavAgentParams p = paramsOf(a, bad, why);
    if (bad && !c.reported) report(where(a) + ": " + why);
    c.reported = c.reported || bad;
    // The brake from the last moveObject() limits only the speed handed to the crowd; the agent's
    // own speed field stays as set.
    if (c.brakeSpeed > 0) p.speed = std::min(p.speed, c.brakeSpeed);
    if (p.speed == c.appliedSpeed && p.radius == c.appliedRadius && p.height == c.appliedHeight &&
        p.acceleration == c.appliedAcceleration && p.stopped == c.appliedStopped)
        return;
    crowd_->setParams(c.index, p);
    c.appliedSpeed = p.speed;
    c.appliedRadius = p.radius;
    c.appliedHeight = p.height;
    c.appliedAcceleration = p.acceleration;
    c.appliedStopped = p.stopped;
}

// After the crowd steps: the object follows its agent and faces where it goes; an agent within
// its stopping distance is held there. An agent whose ground was carved away is put once at the
// nearest point it can stand on.
void NavWorld::moveObject(NavAgent& a) {
    NavAgent::CrowdState& c = a.crowd_;
    if (c.index < 0) return;
    if (!crowd_->onMesh(c.index)) {
        // joinCrowd() clears walked, so this runs once for each loss of ground. If no place is
        // found within reach, the agent waits.
        if (c.walked) {
            leaveCrowd(a);
            joinCrowd(a, kReplaceReach);
        }
        return;
    }
    c.walked = true;
    SceneObject& o = a.sceneObject();
    const Vec3 p = crowd_->position(c.index);
    const Vec3 v = crowd_->velocity(c.index);
    // A broken crowd result is not written, so the object keeps its last good placement.
    if (!finite(p) || !finite(v)) return;
    // A standing agent does not touch its object's position.
    if (!(p == c.lastPosition)) {
        o.setPosition(p);
        c.lastPosition = p;
    }
    // A velocity along +x turns the object to 90 degrees. Pitch and roll become 0, and vertical
    // speed does not count.
    if (v.x * v.x + v.z * v.z > kTurnSpeedSquared) o.setRotation(Quat::euler({0, std::atan2(v.x, v.z) * kRadToDeg, 0}));
    // Taken after both writes; otherwise syncAgent() would see the crowd's own move as an outside
    // one and rejoin the agent every frame.
    c.stamp = o.placementStamp();

    if (!c.hasDestination || c.arrived) {
        c.brakeSpeed = 0;
        return;
    }
    if (crowd_->following(c.index)) {
        // A negative, zero or non-finite stopping distance falls back to the tolerance.
        const float stop =
            std::isfinite(a.stoppingDistance) ? std::max(a.stoppingDistance, kArrivalTolerance) : kArrivalTolerance;
        // The brake follows v = sqrt(2 * a * d): with acceleration 8, 1.5 left and a stop of 0.5,
        // the speed is limited to 4. The floor of 0.05 keeps the agent creeping forward until it
        // is within the stop.
        const std::optional<float> left = crowd_->finalStretch(c.index);
        c.brakeSpeed = 0;
        if (left && *left <= stop) {
            // The end is read while the path is still set; remainingDistance() measures to it
            // after arrival.
            c.end = crowd_->pathEnd(c.index);
            crowd_->resetTarget(c.index);
            c.arrived = true;
        } else if (left && a.acceleration > 0) {
            // Brake so as to come to rest at the stopping distance rather than past it.
            c.brakeSpeed = std::max(std::sqrt(2 * a.acceleration * (*left - stop)), 0.05f);
        }
    } else if (!crowd_->pending(c.index)) {
        c.hasDestination = false;  // no path: it stands
    }
}

// Obstacles -------------------------------------------------------------------------------------

bool NavWorld::joinedBefore(const NavObstacle* a, const NavObstacle* b) { return a->order_ < b->order_; }

void NavWorld::addObstacle(NavObstacle& o) {
    // Numbers only rise, so an obstacle added again sorts last. carved_ is kept in this order,
    // which lets carve() and uncarve() find places by binary search.
    o.order_ = ++obstacleOrders_;
    obstacles_.push_back(&o);
    carved_.reserve(obstacles_.capacity());  // room for all to carve without growing in play
    obstacleChanged(o);
}

void NavWorld::removeObstacle(NavObstacle& o) {
    uncarve(o);
    std::erase(obstacles_, &o);
    // A removed obstacle must also leave the queue, or applyObstacles() would still use its
    // pointer.
    std::erase(obstacleQueue_, &o);
}

void NavWorld::obstacleChanged(NavObstacle& o) {
    // Several changes within one frame queue the obstacle once, so it is carved once.
    if (std::find(obstacleQueue_.begin(), obstacleQueue_.end(), &o) == obstacleQueue_.end())
        obstacleQueue_.push_back(&o);
}

void NavWorld::applyObstacles() {
    // This loop only queues, because carving below inserts into and erases from carved_. The
    // callers make sure that tiles exist.
    for (NavObstacle* o : carved_) {
        const NavObstacle::Placed& p = o->placed_;
        if (o->sceneObject().placementStamp() != p.stamp || o->shape != p.shape || !(o->center == p.center) ||
            !(o->size == p.size) || o->radius != p.radius || o->height != p.height)
            obstacleChanged(*o);
    }
    for (NavObstacle* o : obstacleQueue_) {
        // The old hole is closed first, even when the obstacle is carved again at its new place.
        // One that is disabled or no longer carving stops here.
        uncarve(*o);
        if (o->carving_ && o->isActiveAndEnabled()) carve(*o);
    }
    obstacleQueue_.clear();
    if (!tiles_->flush()) report("a tile could not be rebuilt after an obstacle changed");
}

void NavWorld::uncarve(NavObstacle& o) {
    // A reference of 0 means not carved. carved_ holds exactly the obstacles with another value,
    // so the search below lands on this one.
    if (!o.carvedRef_) return;
    if (tiles_) tiles_->removeObstacle(o.carvedRef_);
    o.carvedRef_ = 0;
    carved_.erase(std::lower_bound(carved_.begin(), carved_.end(), &o, joinedBefore));
}

void NavWorld::carve(NavObstacle& o) {
    const SceneObject& obj = o.sceneObject();
    // Remembers the fields and placement this carving is made from; applyObstacles() compares them
    // each frame.
    o.placed_ = {o.shape, o.center, o.size, o.radius, o.height, obj.placementStamp()};
    auto refuse = [&](const std::string& why) {
        if (!o.reported_) report(where(o) + ": " + why + "; it does not carve");
        o.reported_ = true;
    };
    NavObstacleShape shape;
    // Mirrored objects have negative scale, so sizes are taken from its absolute value.
    const Vec3 scale = absolute(obj.lossyScale());
    if (!finite(o.center)) return refuse("center " + text(o.center) + " is not a point");
    shape.center = obj.transformPoint(o.center);
    if (o.shape == "cylinder") {
        if (!(std::isfinite(o.radius) && o.radius > 0 && std::isfinite(o.height) && o.height > 0))
            return refuse("radius " + std::to_string(o.radius) + " and height " + std::to_string(o.height) +
                          " must be positive");
        shape.cylinder = true;
        // The cylinder stays round by taking the wider ground scale: radius 1 under scale 2, 1, 3
        // becomes 3. The object's rotation is not used.
        shape.radius = o.radius * std::max(scale.x, scale.z);
        shape.height = o.height * scale.y;
    } else if (o.shape == "box") {
        if (!positive(o.size)) return refuse("size " + text(o.size) + " must be positive on every side");
        shape.halfExtents = scaleComponents(o.size, scale) * 0.5f;
        // Quarter turns stay axis-aligned boxes, which carve more cheaply.
        const float yaw = yawOf(obj);
        // A yaw of pi/2 gives 1 and one of -pi/2 gives -1; both are odd, so width and depth swap.
        // A half turn gives 2 and changes nothing. Other angles keep their yaw.
        const float quarters = yaw / (kPi * 0.5f);
        const float nearest = std::round(quarters);
        if (std::fabs(quarters - nearest) < 1e-4f) {
            if (static_cast<int>(nearest) % 2 != 0) std::swap(shape.halfExtents.x, shape.halfExtents.z);
        } else {
            shape.yaw = yaw;
        }
    } else {
        return refuse("shape \"" + o.shape + "\" is neither \"box\" nor \"cylinder\"");
    }
    bool clipped = false;
    o.carvedRef_ = tiles_->addObstacle(shape, clipped);
    // Inserting at the lower bound keeps carved_ sorted by joining order, whatever order the queue
    // had.
    if (o.carvedRef_) carved_.insert(std::lower_bound(carved_.begin(), carved_.end(), &o, joinedBefore), &o);
    if (!o.carvedRef_) {
        refuse("more than " + std::to_string(settings_.maxObstacles) +
               " obstacles carve at once (NavSettings::maxObstacles)");
    } else if (clipped && !o.reported_) {
        report(where(o) + ": wider than a mesh tile (" + std::to_string(tiles_->tileWidth()) +
               " m, NavSettings::tileCells) reaches more tiles than one obstacle carves; part of it stays open");
        o.reported_ = true;
    }
}

}  // namespace hr
