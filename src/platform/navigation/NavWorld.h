// The scene's navigation: the mesh built from its NavBox components (ground and blockers), the crowd
// that moves its NavAgents and the holes its NavObstacles carve. Made by the first navigation
// component that joins a scene; the mesh is built once the scene has started (sceneStarted, or
// the first step, frame or query, or build()) and again after ground or blockers change.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/navigation/NavSettings.h"
#include "platform/scene/SceneSystem.h"

namespace hr {

class Scene;
class NavBox;
class NavAgent;
class NavObstacle;
class NavMeshTiles;
class NavCrowd;

class NavWorld : public SceneSystem {
public:
    explicit NavWorld(Scene& scene);
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // Takes effect at the next build.
    void configure(const NavSettings& settings);
    const NavSettings& settings() const { return settings_; }

    // Builds the mesh now. False, with a message in the log, when the scene gives no mesh.
    bool build();
    bool built() const { return tiles_ != nullptr; }
    // The clearance the current mesh keeps (see NavSettings::agentRadius).
    float agentRadius() const;
    int tileCount() const;
    int polygonCount() const;

    // The mesh point nearest to `point` no farther than maxDistance.
    std::optional<Vec3> nearestPoint(Vec3 point, float maxDistance);

    void sceneStarted() override { ensureBuilt(); }
    void fixedStep(float dt) override;
    void frame(float dt) override;

    // Bookkeeping called by the navigation components.
    void shapeChanged() { shapesDirty_ = true; }
    void addBox(NavBox& b);
    void removeBox(NavBox& b);
    void addAgent(NavAgent& a);
    void removeAgent(NavAgent& a);
    void agentLiveChanged(NavAgent& a);
    bool setDestination(NavAgent& a, Vec3 target);
    void resetPath(NavAgent& a);
    bool pathPending(const NavAgent& a) const;
    float remainingDistance(const NavAgent& a) const;
    Vec3 velocity(const NavAgent& a) const;
    bool onMesh(const NavAgent& a) const;
    void addObstacle(NavObstacle& o);
    void removeObstacle(NavObstacle& o);
    void obstacleChanged(NavObstacle& o);

private:
    bool ensureBuilt();
    void joinCrowd(NavAgent& a, float reach = 0);
    void leaveCrowd(NavAgent& a);
    void requestMove(NavAgent& a);
    void syncAgent(NavAgent& a);
    void moveObject(NavAgent& a);
    void applyObstacles();
    void uncarve(NavObstacle& o);
    void carve(NavObstacle& o);
    void report(const std::string& line) const;

    Scene& scene_;
    NavSettings settings_;
    std::unique_ptr<NavMeshTiles> tiles_;
    std::unique_ptr<NavCrowd> crowd_;
    bool shapesDirty_ = true;
    bool buildFailed_ = false;
    std::vector<NavBox*> boxes_;
    std::vector<NavAgent*> agents_;  // in the order they joined the scene
    std::vector<NavObstacle*> obstacles_;
    std::vector<NavObstacle*> obstacleQueue_;  // carving to apply
    // The carved ones in the order they joined, the only ones whose placement and fields the
    // frame compares: a field of uncarved patches costs nothing.
    std::vector<NavObstacle*> carved_;
    uint64_t obstacleOrders_ = 0;
    static bool joinedBefore(const NavObstacle* a, const NavObstacle* b);
};

}  // namespace hr
