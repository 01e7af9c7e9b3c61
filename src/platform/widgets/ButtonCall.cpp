#include "platform/widgets/ButtonCall.h"

#include "platform/scene/Scene.h"
#include "platform/widgets/Widgets.h"

namespace hr {

namespace {
std::string describe(const Button& b) {
    return "button \"" + b.sceneObject().name() + "\" (target \"" + b.target + "\", operation \"" + b.operation + "\")";
}
}  // namespace

bool callButtonOperation(const Button& button, Log& log) {
    switch (callOperation(button.scene(), button.target, button.operation)) {
        case CallResult::Done: return true;
        case CallResult::NoTarget: log.write(describe(button) + ": no " + button.target + " in the scene"); break;
        case CallResult::NoOperation:
            log.write(describe(button) + ": " + button.target + " has no operation \"" + button.operation + "\"");
            break;
    }
    return false;
}

FieldProblem Button::validate(const ComponentRegistry& registry) const {
    const ComponentType* type = registry.find(target);
    if (!type) return {"target", "\"" + target + "\" is not a known component type"};
    if (!type->operation(operation)) return {"operation", target + " has no operation \"" + operation + "\""};
    return {};
}

}  // namespace hr
