/*
 * Turns the target and operation names held by a button into a call on a live component. The tap
 * path searches the scene and logs a name that doesn't resolve, while checkButtonTarget() needs
 * only the registry and returns the problem as text, empty when there is none.
 */
#include "platform/ui/ButtonCall.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Widgets.h"

namespace hr {

namespace {
std::string describe(const Button& b) {
    return "button \"" + b.sceneObject().name() + "\" (target \"" + b.target + "\", operation \"" + b.operation + "\")";
}
}  // namespace

// The first match in scene order wins. Objects being destroyed are passed over, but inactive ones
// are not; null means no match.
Component* findComponentOfType(const Scene& scene, std::string_view typeName) {
    for (SceneObject* o : scene.objects()) {
        if (o->isDestroying()) continue;
        for (const auto& c : o->components())
            if (c->type().name == typeName) return c.get();
    }
    return nullptr;
}

bool callButtonOperation(const Button& button, Log& log) {
    Component* target = findComponentOfType(button.scene(), button.target);
    if (!target) {
        log.write(describe(button) + ": no " + button.target + " in the scene");
        return false;
    }
    const OperationInfo* op = target->type().operation(button.operation);
    if (!op) {
        log.write(describe(button) + ": " + button.target + " has no operation \"" + button.operation + "\"");
        return false;
    }
    op->call(*target);
    return true;
}

std::string checkButtonTarget(const Button& button, const ComponentRegistry& registry) {
    const ComponentType* type = registry.find(button.target);
    if (!type) return "target \"" + button.target + "\" is not a known component type";
    // Checked second, because the operation table belongs to the type found above.
    if (!type->operation(button.operation))
        return "target \"" + button.target + "\" has no operation \"" + button.operation + "\"";
    return {};
}

}  // namespace hr
