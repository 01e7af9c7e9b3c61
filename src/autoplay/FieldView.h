// What a player sees of the field, read afresh a few times a second: where the vehicle and the
// zones stand, the uncut grass and loose hay, the fire, the villagers, the passengers on the
// trailer and the price written on the gate. Nothing here is level-specific: objects are found
// by their tags and kinds, the price by the number shown beside the gate's zone.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Handle.h"

namespace hr {

class PeopleScript;
class Scene;
class SceneObject;
class TextLabel;
class WorldText;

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
    std::vector<Thing> villagers;                 // walking, not yet picked up
    int passengers = 0;                           // seated on the trailer
    bool full = false;                            // the hay counter says so

    // False when the scene has no vehicle.
    bool read(const Scene& scene);

    // The distance to the nearest fire, or a large number without one.
    float fireDistance(Vec2 at) const;

private:
    // What a scene is made of is gathered once, when its vehicle is new: the patches, the
    // labels, the signs and the villagers are authored; only hay is made at run time.
    void gather(const Scene& scene);

    std::array<ObjectRef, 4> zones_;  // barn, sale, house, gate
    ObjectRef holder_;                // the parent of the hay lying about
    std::vector<ObjectRef> patches_;
    std::vector<ComponentRef<TextLabel>> labels_;
    std::vector<ComponentRef<WorldText>> signs_;
    std::vector<ComponentRef<PeopleScript>> people_;
};

inline Vec2 ground(Vec3 p) { return {p.x, p.z}; }

}  // namespace hr
