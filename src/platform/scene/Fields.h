// Field tables: the values of a component that are set in the scene, by name. The scene loader
// writes them from scene files and the headless trace reads them. This header names JSON only
// by its forward declaration: how each value type is read and written is compiled once, in
// FieldCodecs.cpp, and only the loader's side (FieldCodecs.h) includes the JSON library.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"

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

// How the values of one type are read from scene JSON, written back and rewritten when a
// template is copied. The value is passed untyped; the shapes that are templates (lists,
// component references, enums by name) carry what the reader needs to reach inside.
struct ValueCodec {
    using Read = void (*)(const ValueCodec&, void* value, const Json&, const FieldContext&);
    using Write = Json (*)(const ValueCodec&, const void* value);
    using Remap = void (*)(const ValueCodec&, void* value, const RefMapper& objects, const RefMapper& components);

    std::string typeName;
    Read read = nullptr;
    Write write = nullptr;
    Remap remap = nullptr;  // null: the value holds no reference

    struct List {
        const ValueCodec* element = nullptr;
        size_t (*size)(const void* list) = nullptr;
        void (*assign)(void* list, size_t count) = nullptr;  // `count` default elements
        void* (*at)(void* list, size_t i) = nullptr;
    };
    struct ComponentOn {
        std::string_view typeName;
        SlotId (*find)(const SceneObject& object) = nullptr;  // empty when it has none
    };
    struct Names {
        std::span<const std::string_view> names;
        size_t (*get)(const void* value) = nullptr;
        void (*set)(void* value, size_t index) = nullptr;
    };
    List list;
    ComponentOn component;
    Names named;
};

// FieldCodec<V>::codec() describes V. The plain types' codecs are in FieldCodecs.cpp; a type of
// its own (OperationCall, MeshLook) declares its specialisation beside it.
template <class V>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static const ValueCodec& codec();
};
template <>
struct FieldCodec<int32_t> {
    static const ValueCodec& codec();
};
template <>
struct FieldCodec<float> {
    static const ValueCodec& codec();
};
template <>
struct FieldCodec<std::string> {
    static const ValueCodec& codec();
};
template <>
struct FieldCodec<Vec2> {
    static const ValueCodec& codec();
};
template <>
struct FieldCodec<Vec3> {
    static const ValueCodec& codec();
};
template <>
struct FieldCodec<Color> {
    static const ValueCodec& codec();
};
// An object reference is written as the object's name; null leaves it empty.
template <>
struct FieldCodec<ObjectRef> {
    static const ValueCodec& codec();
};

// The generic shapes, read and written in FieldCodecs.cpp.
ValueCodec listCodec(const ValueCodec& element, ValueCodec::List list);
ValueCodec componentRefCodec(ValueCodec::ComponentOn component);
ValueCodec namedCodec(ValueCodec::Names named);

// A component reference is written as the name of the object that carries it.
template <class T>
struct FieldCodec<ComponentRef<T>> {
    static const ValueCodec& codec() {
        static const ValueCodec c = componentRefCodec({T::kTypeName, [](const SceneObject& o) {
                                                           const T* found = o.getComponent<T>();
                                                           return found ? ComponentRef<T>(found).id() : SlotId{};
                                                       }});
        return c;
    }
};

template <class V, class A>
struct FieldCodec<std::vector<V, A>> {
    using List = std::vector<V, A>;
    static const ValueCodec& codec() {
        static const ValueCodec c = listCodec(
            FieldCodec<V>::codec(), {nullptr, [](const void* l) { return static_cast<const List*>(l)->size(); },
                                     [](void* l, size_t n) { static_cast<List*>(l)->assign(n, V{}); },
                                     [](void* l, size_t i) -> void* { return &(*static_cast<List*>(l))[i]; }});
        return c;
    }
};

// An enum written in scene files by name ("box", "fire"); an unknown name is bad content and
// the message lists the names that are known.
template <class E, const auto& Names>
struct NamedEnumCodec {
    static const ValueCodec& codec() {
        static const ValueCodec c = namedCodec({Names, [](const void* v) { return size_t(*static_cast<const E*>(v)); },
                                                [](void* v, size_t i) { *static_cast<E*>(v) = static_cast<E>(i); }});
        return c;
    }
};

struct FieldInfo {
    std::string name;
    std::string typeName;
    const ValueCodec* codec = nullptr;
    std::function<void*(Component&)> value;  // where the field lives in a component

    // From scene JSON; throws FieldError for bad content. These are in FieldCodecs.cpp.
    void set(Component& c, const Json& j, const FieldContext& ctx) const;
    Json get(const Component& c) const;
    // Rewrites object and component references (used when copying a template).
    void remap(Component& c, const RefMapper& objects, const RefMapper& components) const;
};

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

    // `member` may be one T has from a base (a set of values it shares with another type).
    template <class V, class Owner>
    requires std::is_base_of_v<Owner, T> Fields& add(std::string name, V Owner::*member) {
        const ValueCodec& codec = FieldCodec<V>::codec();
        out_.push_back({std::move(name), codec.typeName, &codec,
                        [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }});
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
