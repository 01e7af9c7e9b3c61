/*
 * Runs what a button is set to call and checks the same settings against the registry. A tap
 * gathers the button's own pair and its list into one sequence, passes each entry to
 * callOperation() and turns failures into log lines. validate() covers the same two sources
 * without needing a scene.
 */
#include "platform/widgets/ButtonCall.h"

#include "platform/scene/OperationCall.h"
#include "platform/scene/Scene.h"
#include "platform/widgets/Widgets.h"

namespace hr {

namespace {

std::string describe(const Button& b, const OperationCall& call) {
    return "button \"" + b.sceneObject().name() + "\" (" + describeCall(call) + ")";
}

// The button's own target and operation first, then its list.
std::vector<OperationCall> callsOf(const Button& b) {
    std::vector<OperationCall> all;
    // One filled name is enough: a half-filled pair is still attempted instead of being silently
    // skipped.
    if (!b.target.empty() || !b.operation.empty()) all.push_back({b.target, b.operation, {}, {}});
    all.insert(all.end(), b.calls.begin(), b.calls.end());
    return all;
}

}  // namespace

bool callButtonOperation(const Button& button, Log& log) {
    bool allDone = true;
    // The loop walks a copy, so an operation that changes the button's list doesn't disturb it.
    for (const OperationCall& call : callsOf(button)) {
        CallResult result = callOperation(button.scene(), call);
        if (result == CallResult::Done) continue;
        allDone = false;
        switch (result) {
            case CallResult::NoTarget:
                log.write(describe(button, call) + ": no " + call.target +
                          (call.on.id() ? " on that object" : " in the scene"));
                break;
            case CallResult::NoOperation:
                log.write(describe(button, call) + ": " + call.target + " has no operation \"" + call.operation + "\"");
                break;
            case CallResult::NoArgument: log.write(describe(button, call) + ": the object to hand over is gone"); break;
            case CallResult::Done: break;
        }
    }
    return allDone;
}

// Reports the first problem only, with the field it belongs to; an empty result means none. A
// button with just a list is valid.
FieldProblem Button::validate(const ComponentRegistry& registry) const {
    if (!target.empty() || !operation.empty()) {
        const ComponentType* type = registry.find(target);
        if (!type) return {"target", "\"" + target + "\" is not a known component type"};
        if (!type->operation(operation)) return {"operation", target + " has no operation \"" + operation + "\""};
    } else if (calls.empty()) {
        return {"operation", "calls nothing: give it a target and operation, or calls"};
    }
    for (const OperationCall& call : calls)
        if (std::string problem = checkOperationCall(call, registry); !problem.empty()) return {"calls", problem};
    return {};
}

}  // namespace hr
