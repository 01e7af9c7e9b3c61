// How the navigation mesh is built and how many agents and obstacles it serves.
#pragma once

namespace hr {

struct NavSettings {
    float cellSize = 0.2f;    // sideways resolution of the mesh, metres
    float cellHeight = 0.1f;  // vertical resolution, metres
    // The clearance kept from blockers, field edges and carved obstacles. 0 takes the largest
    // NavAgent radius in the scene when the mesh is built (0.5 when there is none).
    float agentRadius = 0;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;   // steps up to this height are walked over
    float maxSlope = 45.0f;  // degrees
    // Tile side in cells. Carving rebuilds the tiles an obstacle touches: smaller tiles carve
    // faster, larger ones build the whole mesh faster.
    int tileCells = 32;
    int maxAgents = 128;
    int maxObstacles = 1024;  // obstacles carving at the same time
};

}  // namespace hr
