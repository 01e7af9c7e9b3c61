// A hay piece (tag "RedHay") or a mushroom piece ("Mushroom"): thrown out by a cut patch,
// loaded onto the vehicle when it touches it, delivered into the barn at the end.
#pragma once

#include <string_view>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

class CollectScript : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "CollectScript";

    static void describe(Fields<CollectScript>&) {}

    // Hops the piece's local position to `thispos`.
    void jump(Vec3 thispos);
    void triggerEnter(Collider& other) override;
    // Sends the piece into `pos` (the barn), which it leaves destroyed 1 s later.
    void ToThisPos(SceneObject& pos);

    // The piece's local scale on the trailer and in the barn, by its own tag.
    static Vec3 scaleFor(const SceneObject& piece);
};

}  // namespace hr
