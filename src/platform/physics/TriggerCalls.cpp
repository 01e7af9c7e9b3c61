/*
 * Counts, for each tagged object, how many of its colliders are in the zone, and runs the
 * configured calls when the count starts or ends. Both hooks search the same inside_ list by
 * object. A call that fails is logged and the rest still run.
 */
#include "platform/physics/TriggerCalls.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"

namespace hr {

void TriggerCalls::triggerEnter(Collider& other) {
    SceneObject& object = other.sceneObject();
    if (!object.compareTag(tag)) return;
    auto it = std::find_if(inside_.begin(), inside_.end(), [&](const Inside& i) { return i.object.get() == &object; });
    if (it != inside_.end()) {
        ++it->colliders;
        return;
    }
    inside_.push_back({&object, 1});
    run(onEnter);
}

// The tag is not checked, so an object retagged while inside still leaves. With two colliders the
// count goes 1, 2, 1, 0, and onExit runs only at 0.
void TriggerCalls::triggerExit(Collider& other) {
    SceneObject& object = other.sceneObject();
    auto it = std::find_if(inside_.begin(), inside_.end(), [&](const Inside& i) { return i.object.get() == &object; });
    if (it == inside_.end() || --it->colliders > 0) return;
    // Erased before the calls run, so they find the zone's list already up to date.
    inside_.erase(it);
    run(onExit);
}

void TriggerCalls::run(const std::vector<OperationCall>& calls) {
    for (const OperationCall& call : calls)
        if (callOperation(scene(), call) != CallResult::Done)
            services().log.write("zone \"" + sceneObject().name() + "\": " + describeCall(call) + " could not be made");
}

FieldProblem TriggerCalls::validate(const ComponentRegistry& registry) const {
    if (tag.empty()) return {"tag", "name the tag whose contacts set the zone off"};
    for (const auto* list : {&onEnter, &onExit})
        for (const OperationCall& call : *list)
            if (std::string problem = checkOperationCall(call, registry); !problem.empty())
                return {list == &onEnter ? "onEnter" : "onExit", problem};
    return {};
}

}  // namespace hr
