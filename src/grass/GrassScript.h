// A grass patch. Its tag is its fire state: "Grass", "BurningGrass", "BurnedGrass" (or
// "CollectedGrass" once the vehicle has cut it). A burning patch lights its axis neighbours
// 2 s and 5 s after it caught fire, then turns grey; after a defeat every patch shrinks away.
#pragma once

#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Sequence.h"

namespace hr {

class GrassScript final : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "GrassScript";

private:
    float maxDistance = 0.5f;  // length of each spread ray

public:
    ComponentRef<ParticleEffect> Fire;
    Color Grey;
    bool ThisisStart = false;

private:
    bool firestarted = false;
    bool levelisfailed = false;

public:
    ObjectRef RedHay;  // template of the hay piece thrown out when the patch is cut

    static void describe(Fields<GrassScript>& f);

    void start() override;
    void frame() override;

    void burnit();
    void Rightray();
    void LeftRay();
    void Topray();
    void BottomRay();

private:
    friend struct GrassScriptAccess;  // tests read the private state

    Sequence waitforburn();
    Sequence burnnext();
    Sequence waitforstopgrass();

    void spreadRay(Vec3 direction);
    void castAllRays();
};

}  // namespace hr
