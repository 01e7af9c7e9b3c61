// A zone that runs calls when an object with the given tag comes in or goes out: the scene's
// way to tie its own events to behaviours' operations (a pad the vehicle drives onto sends the
// gold pieces off). An object with several colliders counts once: in with its first collider,
// out with its last.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Recycler.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/OperationCall.h"

namespace hr {

class TriggerCalls : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "TriggerCalls";
    std::string tag;
    std::vector<OperationCall> onEnter;
    std::vector<OperationCall> onExit;

    static void describe(Fields<TriggerCalls>& f) {
        f.add("tag", &TriggerCalls::tag).add("onEnter", &TriggerCalls::onEnter).add("onExit", &TriggerCalls::onExit);
    }

    void triggerEnter(Collider& other) override;
    void triggerExit(Collider& other) override;

    // For the scene loader: what is wrong with the calls, or empty.
    FieldProblem validate(const ComponentRegistry& registry) const;

private:
    void run(const std::vector<OperationCall>& calls);

    struct Inside {
        ObjectRef object;
        int colliders = 0;
    };
    RecycledVector<Inside> inside_;  // a zone that steady play enters and leaves again and again
};

}  // namespace hr
