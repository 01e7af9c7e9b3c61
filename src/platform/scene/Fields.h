// Field tables: the values of a component that are set in the scene, by name. The scene loader
// writes them from scene files and the headless trace reads them.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

using Json = nlohmann::json;

// Thrown by a field setter for bad content; the loader adds file and object to the message.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a field setter needs to resolve references by name.
struct FieldContext {
    std::function<SceneObject*(std::string_view name)> findObject;
};

using RefMapper = std::function<SlotId(SlotId)>;

class ComponentRegistry;

// What a component's `validate` finds wrong once the loader has set its fields: the field at
// fault (empty when no one field is) and the problem. No problem: the component is fine. A check
// that reads another component names it in `at` when the fault is that one's field, so that the
// message names the file that set it.
struct FieldProblem {
    std::string field;
    std::string problem;
    const Component* at = nullptr;
    explicit operator bool() const { return !problem.empty(); }
};

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(Component&, const Json&, const FieldContext&)> set;
    std::function<Json(const Component&)> get;
    // Rewrites object and component references (used when copying a template).
    std::function<void(Component&, const RefMapper& objects, const RefMapper& components)> remap;
};

template <class V>
struct FieldCodec;  // specialised per value type in FieldCodecs.h

// A public operation callable by name (buttons, scene events, scripts): with no argument, or
// with one scene object (`takesObject`), given by the caller.
struct OperationInfo {
    std::string name;
    std::function<void(Component&)> call;
    std::function<void(Component&, SceneObject&)> callWith;
    bool takesObject() const { return static_cast<bool>(callWith); }
};

template <class T>
class Fields {
public:
    Fields(std::vector<FieldInfo>& out, std::vector<OperationInfo>& ops) : out_(out), ops_(ops) {}

    Fields& operation(std::string name, void (T::*op)()) {
        ops_.push_back({std::move(name), [op](Component& c) { (static_cast<T&>(c).*op)(); }, {}});
        return *this;
    }

    Fields& operation(std::string name, void (T::*op)(SceneObject&)) {
        ops_.push_back({std::move(name), {}, [op](Component& c, SceneObject& arg) { (static_cast<T&>(c).*op)(arg); }});
        return *this;
    }

    template <class V>
    Fields& add(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldCodec<V>::typeName();
        f.set = [member](Component& c, const Json& j, const FieldContext& ctx) {
            FieldCodec<V>::read(static_cast<T&>(c).*member, j, ctx);
        };
        f.get = [member](const Component& c) { return FieldCodec<V>::write(static_cast<const T&>(c).*member); };
        f.remap = [member](Component& c, const RefMapper& objects, const RefMapper& components) {
            FieldCodec<V>::remap(static_cast<T&>(c).*member, objects, components);
        };
        out_.push_back(std::move(f));
        return *this;
    }

private:
    std::vector<FieldInfo>& out_;
    std::vector<OperationInfo>& ops_;
};

struct ComponentType {
    std::string_view name;
    uint32_t hooks = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    // Null for a type whose field values are all acceptable.
    std::function<FieldProblem(const Component&, const ComponentRegistry&)> validate;

    const FieldInfo* field(std::string_view n) const {
        for (const FieldInfo& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const OperationInfo* operation(std::string_view n) const {
        for (const OperationInfo& o : operations)
            if (o.name == n) return &o;
        return nullptr;
    }
};

template <class T>
concept HasFields = requires(Fields<T>& f) {
    T::describe(f);
};

template <class T>
concept HasValidate = requires(const T& c, const ComponentRegistry& r) {
    { c.validate(r) } -> std::same_as<FieldProblem>;
};

// One descriptor per component type. T names itself with `static constexpr std::string_view
// kTypeName`, lists its scene-set fields in `static void describe(Fields<T>&)`, and may check
// their values together in `FieldProblem validate(const ComponentRegistry&) const`, which the
// scene loader calls for every component it has set up.
template <class T>
const ComponentType& componentType() {
    static const ComponentType type = [] {
        ComponentType t;
        t.name = T::kTypeName;
        t.hooks = hookMaskOf<T>();
        if constexpr (std::is_default_constructible_v<T>) t.create = [] { return std::make_unique<T>(); };
        t.clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
        if constexpr (HasFields<T>) {
            Fields<T> f(t.fields, t.operations);
            T::describe(f);
        }
        if constexpr (HasValidate<T>)
            t.validate = [](const Component& c, const ComponentRegistry& r) {
                return static_cast<const T&>(c).validate(r);
            };
        return t;
    }();
    return type;
}

// Name → type, for scene files.
class ComponentRegistry {
public:
    // Several libraries register the types they share (Widget, Camera); a type is kept once.
    template <class T>
    void add() {
        if (!find(T::kTypeName)) types_.push_back(&componentType<T>());
    }
    const ComponentType* find(std::string_view name) const {
        for (const ComponentType* t : types_)
            if (t->name == name) return t;
        return nullptr;
    }
    const std::vector<const ComponentType*>& all() const { return types_; }

private:
    std::vector<const ComponentType*> types_;
};

}  // namespace hr

#include "platform/scene/FieldCodecs.h"
