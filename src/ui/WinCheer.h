// Once the gate is paid, bursts of sparkle at the gate and then over the vehicle as it drives
// off, so that the level flow's victory run (about 4 s before the panel slides in) never stands
// more than a moment with nothing new in the picture. Its timeline stays the level flow's.
#pragma once

#include <string_view>
#include <vector>

#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Sequence.h"

namespace hr {

class WinCheer : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "WinCheer";

    std::vector<ComponentRef<ParticleEffect>> bursts;  // used in turn
    int32_t cheers = 0;                                // bursts so far, for the trace

    static void describe(Fields<WinCheer>& f);

    void start() override;
    void frame() override;

    // Seconds after the win at which a burst goes off: the gate's at once, then the vehicle's
    // while it turns and drives away, until the camera closes in at 3.5 s.
    static constexpr float kBurstsAt[] = {0, 1.2f, 2.3f, 3.3f};

private:
    Sequence cheer();
    void burst(Vec3 at);

    bool cheered_ = false;
};

}  // namespace hr
