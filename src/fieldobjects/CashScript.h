// A cash token: thrown by the vehicle, one per unit paid at the gate. Once told where to go it
// hops there, shrinks away and removes itself; the payment is counted by the vehicle alone.
#pragma once

#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Sequence.h"

namespace hr {

class CashScript : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "CashScript";

    static void describe(Fields<CashScript>&) {}

    // Sends the token to `pos`, taking its place once, now.
    void gotothisplace(SceneObject& pos);

private:
    Sequence waitforgo(ObjectRef position);
};

}  // namespace hr
