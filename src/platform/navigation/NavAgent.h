// An agent walking the navigation mesh in the scene's crowd. While it is active and enabled the
// crowd moves its object every frame and turns it to face where it goes; disabled, it leaves the
// object where it is and drops out of the crowd. Re-enabled, it rejoins where its object stands.
#pragma once

#include <string_view>

#include "platform/core/Math.h"
#include "platform/scene/Fields.h"

namespace hr {

class NavWorld;

class NavAgent : public Component {
public:
    static constexpr std::string_view kTypeName = "NavAgent";
    static void describe(Fields<NavAgent>& f);

    float speed = 3.5f;  // metres per second
    float radius = 0.5f;
    float height = 2.0f;
    float acceleration = 8.0f;   // metres per second squared
    float stoppingDistance = 0;  // the agent stops this close to its destination
    bool isStopped = false;      // holds the agent still; its destination and path are kept

    // Heads for the mesh point nearest to `target` (within 2 m sideways and up or down). When
    // there is none, or the agent is not in the crowd, returns false and the agent stands
    // where it is.
    bool setDestination(Vec3 target);
    void resetPath();

    bool hasDestination() const;
    Vec3 destination() const;  // the destination as placed on the mesh
    // True from setDestination until the crowd has planned the path.
    bool pathPending() const;
    // Along the path to the destination: infinity while the path is pending, 0 without one.
    float remainingDistance() const;
    Vec3 velocity() const;
    // In the crowd and standing on the mesh.
    bool onMesh() const;

    // The mesh keeps an agent's radius clear around blockers in whole cells of its tiles: past
    // this the clearance no longer fits a tile.
    static constexpr float kMaxRadius = 20;
    FieldProblem validate(const ComponentRegistry&) const;

    void onAttach() override;
    void onLiveChanged(bool live) override;
    void onDestroy() override;

private:
    friend class NavWorld;

    // The crowd's bookkeeping; a copied agent starts without any (onAttach clears it).
    struct CrowdState {
        int index = -1;
        bool hasDestination = false;
        bool arrived = false;
        Vec3 destination{};
        Vec3 end{};           // where the path ended: the destination, or the nearest point it could reach
        bool walked = false;  // stood on the mesh after the last crowd step
        Vec3 lastPosition{};
        uint64_t stamp = 0;    // placement stamp after the crowd last moved the object
        float brakeSpeed = 0;  // top speed while braking for the destination; 0 when not braking
        // What the crowd was last told.
        float appliedSpeed = -1, appliedRadius = -1, appliedHeight = -1, appliedAcceleration = -1;
        bool appliedStopped = false;
        bool reported = false;
    };

    NavWorld* world_ = nullptr;
    CrowdState crowd_;
};

}  // namespace hr
