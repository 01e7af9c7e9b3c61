/*
 * Reads, checks and runs calls that name a component type and one of its operations. The codec
 * turns scene JSON into an OperationCall and back, throwing FieldError for bad content.
 * checkOperationCall tests the names against the registry, while callOperation looks them up
 * afresh in the live scene on each call. Both overloads end in callNamed, which reports a missing
 * target, operation or argument as a CallResult.
 */
#include "platform/scene/OperationCall.h"

#include "platform/scene/FieldCodecs.h"

namespace hr {

namespace {

// The first match in component order wins; null when the object carries none of that type.
Component* componentOn(const SceneObject& object, std::string_view typeName) {
    for (const auto& c : object.components())
        if (c->type().name == typeName) return c.get();
    return nullptr;
}

// A missing key, a value that is not a string and an empty string are all refused. The end test
// must come first, as the others dereference the iterator.
std::string readName(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        throw FieldError(std::string("\"") + key + "\": expected a non-empty name, got " +
                         (it == j.end() ? std::string("nothing") : it->dump()));
    return it->get<std::string>();
}

// By names as they are, so that a call copies no text.
CallResult callNamed(Scene& scene, std::string_view typeName, std::string_view operation, const ObjectRef& onRef,
                     const ObjectRef& withRef) {
    Component* target = nullptr;
    // Tests the id, not the handle: a reference to a destroyed object keeps its non-zero id, so
    // the call ends as NoTarget and does not fall back to the scene's first component of the type.
    if (!onRef.id()) {
        target = scene.findComponentOfType(typeName);
    } else if (SceneObject* on = onRef.get(); on && !on->isDestroying()) {
        target = componentOn(*on, typeName);
    }
    if (!target) return CallResult::NoTarget;
    const OperationInfo* op = target->type().operation(operation);
    if (!op) return CallResult::NoOperation;
    if (!op->takesObject()) {
        op->call(*target);
        return CallResult::Done;
    }
    // Resolved before the call because callWith takes a reference; an object already being
    // destroyed counts as gone.
    SceneObject* with = withRef.get();
    if (!with || with->isDestroying()) return CallResult::NoArgument;
    op->callWith(*target, *with);
    return CallResult::Done;
}

}  // namespace

CallResult callOperation(Scene& scene, const OperationCall& call) {
    return callNamed(scene, call.target, call.operation, call.on, call.with);
}

CallResult callOperation(Scene& scene, std::string_view typeName, std::string_view operation) {
    // With both references empty, an operation that takes an object gives NoArgument here.
    return callNamed(scene, typeName, operation, {}, {});
}

std::string checkOperationCall(const OperationCall& call, const ComponentRegistry& registry) {
    const ComponentType* type = registry.find(call.target);
    if (!type) return "target \"" + call.target + "\" is not a known component type";
    const OperationInfo* op = type->operation(call.operation);
    if (!op) return "target \"" + call.target + "\" has no operation \"" + call.operation + "\"";
    // An empty `on` passes, since the component is then looked up in the scene only when the call
    // is made.
    if (SceneObject* on = call.on.get(); on && !componentOn(*on, call.target))
        return "\"on\": object \"" + on->name() + "\" has no " + call.target + " component";
    if (op->takesObject() && !call.with) return call.target + "." + call.operation + " needs an object (\"with\")";
    if (!op->takesObject() && call.with) return call.target + "." + call.operation + " takes no object (\"with\")";
    return {};
}

std::string describeCall(const OperationCall& call) {
    std::string text = call.target + "." + call.operation;
    if (SceneObject* on = call.on.get()) text += " on \"" + on->name() + "\"";
    return text;
}

const ValueCodec& FieldCodec<OperationCall>::codec() {
    static const ValueCodec c = [] {
        ValueCodec o;
        o.typeName = "{\"target\", \"operation\", \"on\", \"with\"}";
        o.read = [](const ValueCodec&, void* value, const Json& j, const FieldContext& ctx) {
            auto& v = *static_cast<OperationCall*>(value);
            detail::expect(j.is_object(), "a call {\"target\", \"operation\"}", j);
            // Refusing other keys keeps a misspelt "wiht" from being dropped silently.
            for (const auto& [key, item] : j.items())
                if (key != "target" && key != "operation" && key != "on" && key != "with")
                    throw FieldError("unknown key \"" + key + "\" in a call (keys: target, operation, on, with)");
            v.target = readName(j, "target");
            v.operation = readName(j, "operation");
            // Both keys are optional, so references the value already held must be cleared or they
            // would outlast the read.
            v.on = {};
            v.with = {};
            if (auto it = j.find("on"); it != j.end()) readValue(v.on, *it, ctx);
            if (auto it = j.find("with"); it != j.end()) readValue(v.with, *it, ctx);
        };
        o.write = [](const ValueCodec&, const void* value) {
            const auto& v = *static_cast<const OperationCall*>(value);
            Json out = {{"target", v.target}, {"operation", v.operation}};
            // An empty reference leaves its key out, which reads back as empty.
            if (v.on) out["on"] = v.on->name();
            if (v.with) out["with"] = v.with->name();
            return out;
        };
        // The target and operation are plain names and stay as they are; only the two object
        // references change.
        o.remap = [](const ValueCodec&, void* value, const RefMapper& objects, const RefMapper& components) {
            auto& v = *static_cast<OperationCall*>(value);
            remapValue(v.on, objects, components);
            remapValue(v.with, objects, components);
        };
        return o;
    }();
    return c;
}

}  // namespace hr
