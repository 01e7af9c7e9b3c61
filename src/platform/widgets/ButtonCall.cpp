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

std::string checkButtonTarget(const Button& button, const ComponentRegistry& registry) {
    const ComponentType* type = registry.find(button.target);
    if (!type) return "target \"" + button.target + "\" is not a known component type";
    if (!type->operation(button.operation))
        return "target \"" + button.target + "\" has no operation \"" + button.operation + "\"";
    return {};
}

}  // namespace hr
