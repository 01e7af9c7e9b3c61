// What a player sees of the field, read afresh a few times a second: where the vehicle and the
// zones stand, the uncut grass and loose hay, the fire, the villagers, the passengers on the
// trailer and the price written on the gate. Nothing here is level-specific: objects are found
// by their tags and kinds, the price by the number shown beside the gate's zone.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Handle.h"

namespace hr {

class BoxCollider;
class Joystick;
class PeopleScript;
class Scene;
class SceneObject;
class TextLabel;
class WorldText;

// A solid object's outline on the ground: a rectangle about `centre` along the unit axes `u`
// and `v`, `half` its half lengths along them.
struct Footprint {
    Vec2 centre, u, v, half;
    bool contains(Vec2 p, float margin) const;
};

struct FieldView {
    struct Thing {
        ObjectRef object;
        Vec2 at;  // on the ground plane (x, z)
    };

    ObjectRef vehicle;
    Vec2 vehicleAt{};
    std::optional<Vec2> barn, sale, house, gate;  // the zones
    std::optional<int> price;                     // left to pay at the gate
    std::vector<Thing> grass;                     // uncut patches
    std::vector<Thing> hay;                       // pieces lying on the field
    std::vector<Vec2> fire;                       // burning patches
    std::vector<Footprint> solid;                 // what the vehicle cannot drive through
    std::vector<Thing> villagers;                 // walking, not yet picked up
    int passengers = 0;                           // seated on the trailer
    bool full = false;                            // the hay counter says so
    bool stickOn = false;                         // an on-screen joystick takes the stick

    // False when the scene has no vehicle.
    bool read(const Scene& scene);

    // The distance to the nearest fire if it is nearer than `within`, else `within`.
    float fireDistance(Vec2 at, float within) const;

private:
    // What a scene is made of is gathered once, when its vehicle is new: the patches, the
    // labels, the signs and the villagers are authored; only hay is made at run time.
    void gather(const Scene& scene);

    // The fire by cells of one unit, each cell's patches a list through `fireNext_`.
    void sortFire();
    Vec2 fireLow_{};
    int fireW_ = 0, fireH_ = 0;
    std::vector<int> fireHead_, fireNext_;

    std::array<ObjectRef, 4> zones_;  // barn, sale, house, gate
    ObjectRef holder_;                // the parent of the hay lying about
    // A patch's ground place is worked out again only when its placement stamp moves: most
    // of a field stands still, and a world position walks every parent.
    struct Patch {
        ObjectRef ref;
        uint64_t stamp = UINT64_MAX;
        Vec2 at{};
    };
    std::vector<Patch> patches_;
    std::vector<ComponentRef<TextLabel>> labels_;
    std::vector<ComponentRef<WorldText>> signs_;
    std::vector<ComponentRef<PeopleScript>> people_;
    // The same for a solid box's outline, which also follows its centre and size.
    struct Box {
        ComponentRef<BoxCollider> ref;
        uint64_t stamp = UINT64_MAX;
        Vec3 center{}, size{};
        std::optional<Footprint> outline;
    };
    std::vector<Box> boxes_;
    std::vector<ComponentRef<Joystick>> sticks_;
};

inline Vec2 ground(Vec3 p) { return {p.x, p.z}; }

}  // namespace hr
