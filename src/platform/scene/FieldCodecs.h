// Value codecs for field tables: how each field type reads from and writes to scene JSON.
#pragma once

#include <string>
#include <vector>

#include "platform/core/StrictJson.h"
#include "platform/scene/SceneObject.h"

namespace hr {

namespace detail {
// Throws FieldError when ok is false. The codecs below call it before they touch the target, so a
// value of the wrong kind leaves the field as it was.
inline void expect(bool ok, const char* what, const Json& j) {
    if (!ok) throw FieldError(std::string("expected ") + what + ", got " + jsonExcerpt(j));
}
// The caller passes in whole the value to quote when j is not a number, so a bad element is shown
// inside its array: [1, "a"] read as a Vec2 reports the full pair. The range error quotes only the
// number itself.
inline float readFloat(const Json& j, const char* what, const Json& whole) {
    expect(j.is_number(), what, whole);
    if (!isFloatNumber(j)) throw FieldError(jsonExcerpt(j) + " is out of range (numbers are " + kFloatRange + ")");
    return j.get<float>();
}
inline void noRemap(auto&, const RefMapper&, const RefMapper&) {}
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static const char* typeName() { return "boolean"; }
    static void read(bool& v, const Json& j, const FieldContext&) {
        detail::expect(j.is_boolean(), "a boolean", j);
        v = j.get<bool>();
    }
    static Json write(bool v) { return v; }
    static void remap(bool&, const RefMapper&, const RefMapper&) {}
};

template <>
struct FieldCodec<int32_t> {
    static const char* typeName() { return "integer"; }
    // Integers only: 5.0 is parsed as a floating-point number and is refused, and so is
    // 3000000000, which is above INT32_MAX (2147483647).
    static void read(int32_t& v, const Json& j, const FieldContext&) {
        // Unsigned first: 2^63 and above would read back negative as a signed number.
        const bool fits = j.is_number_unsigned()  ? j.get<uint64_t>() <= INT32_MAX
                          : j.is_number_integer() ? j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX
                                                  : false;
        detail::expect(fits, "a 32-bit integer", j);
        // The check above has proved that the value fits, so neither the step through int64_t nor
        // the narrowing can change it.
        v = static_cast<int32_t>(j.get<int64_t>());
    }
    static Json write(int32_t v) { return v; }
    static void remap(int32_t&, const RefMapper&, const RefMapper&) {}
};

template <>
struct FieldCodec<float> {
    static const char* typeName() { return "number"; }
    static void read(float& v, const Json& j, const FieldContext&) { v = detail::readFloat(j, "a number", j); }
    static Json write(float v) { return v; }
    static void remap(float&, const RefMapper&, const RefMapper&) {}
};

template <>
struct FieldCodec<std::string> {
    static const char* typeName() { return "string"; }
    static void read(std::string& v, const Json& j, const FieldContext&) {
        detail::expect(j.is_string(), "a string", j);
        v = j.get<std::string>();
    }
    static Json write(const std::string& v) { return v; }
    static void remap(std::string&, const RefMapper&, const RefMapper&) {}
};

// Precondition: i is below j.size(), as indexing a const Json array past its end is undefined. The
// vector and colour codecs check the size first for this reason. The whole array goes along for
// the error text.
inline float readNumberAt(const Json& j, size_t i) { return detail::readFloat(j[i], "numbers", j); }

template <>
struct FieldCodec<Vec2> {
    static const char* typeName() { return "[x, y]"; }
    static void read(Vec2& v, const Json& j, const FieldContext&) {
        detail::expect(j.is_array() && j.size() == 2, "[x, y]", j);
        // Both numbers are read before the assignment, so an error in the second leaves v
        // unchanged.
        v = {readNumberAt(j, 0), readNumberAt(j, 1)};
    }
    static Json write(Vec2 v) { return Json::array({v.x, v.y}); }
    static void remap(Vec2&, const RefMapper&, const RefMapper&) {}
};

template <>
struct FieldCodec<Vec3> {
    static const char* typeName() { return "[x, y, z]"; }
    static void read(Vec3& v, const Json& j, const FieldContext&) {
        detail::expect(j.is_array() && j.size() == 3, "[x, y, z]", j);
        v = {readNumberAt(j, 0), readNumberAt(j, 1), readNumberAt(j, 2)};
    }
    static Json write(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
    static void remap(Vec3&, const RefMapper&, const RefMapper&) {}
};

template <>
struct FieldCodec<Color> {
    static const char* typeName() { return "[r, g, b] or [r, g, b, a]"; }
    static void read(Color& v, const Json& j, const FieldContext&) {
        detail::expect(j.is_array() && (j.size() == 3 || j.size() == 4), typeName(), j);
        // Alpha is optional and defaults to opaque: [0.2, 0.4, 0.6] gives a = 1. Since write puts
        // out four numbers, that colour comes back as [0.2, 0.4, 0.6, 1].
        v = {readNumberAt(j, 0), readNumberAt(j, 1), readNumberAt(j, 2), j.size() == 4 ? readNumberAt(j, 3) : 1.0f};
    }
    static Json write(Color v) { return Json::array({v.r, v.g, v.b, v.a}); }
    static void remap(Color&, const RefMapper&, const RefMapper&) {}
};

// An object reference is written as the object's name; null leaves it empty.
template <>
struct FieldCodec<ObjectRef> {
    static const char* typeName() { return "object name"; }
    static void read(ObjectRef& v, const Json& j, const FieldContext& ctx) {
        if (j.is_null()) {
            v = {};
            return;
        }
        detail::expect(j.is_string(), "an object name", j);
        // The name is resolved once, here. What v keeps is a handle, so renaming the object later
        // does not break the reference.
        SceneObject* o = ctx.findObject(j.get<std::string>());
        if (!o) throw FieldError("no object or template named " + inQuotes(j.get_ref<const std::string&>()));
        v = o;
    }
    // The test looks the handle up in the slot table, so a reference to a destroyed object is
    // written as null, just like one that was never set.
    static Json write(ObjectRef v) { return v ? Json(v->name()) : Json(); }
    // Works on the id alone and does not need the object to be alive. Component ids come from
    // another slot table, so the second mapper has no part here.
    static void remap(ObjectRef& v, const RefMapper& objects, const RefMapper&) { v = ObjectRef(objects(v.id())); }
};

// A component reference is written as the name of the object that carries it.
template <class T>
struct FieldCodec<ComponentRef<T>> {
    static const char* typeName() { return "object name"; }
    static void read(ComponentRef<T>& v, const Json& j, const FieldContext& ctx) {
        if (j.is_null()) {
            v = {};
            return;
        }
        detail::expect(j.is_string(), "an object name", j);
        SceneObject* o = ctx.findObject(j.get<std::string>());
        if (!o) throw FieldError("no object or template named " + inQuotes(j.get_ref<const std::string&>()));
        // The scene names only the object; the component type comes from the field's own T. An
        // object that exists but carries no T is an error, not an empty reference.
        T* c = o->getComponent<T>();
        if (!c) throw FieldError("object \"" + o->name() + "\" has no " + std::string(T::kTypeName) + " component");
        v = c;
    }
    static Json write(const ComponentRef<T>& v) { return v ? Json(v->sceneObject().name()) : Json(); }
    // The counterpart of the ObjectRef remap: the id goes through the component mapper, and the
    // object mapper is left out.
    static void remap(ComponentRef<T>& v, const RefMapper&, const RefMapper& components) {
        v = ComponentRef<T>(components(v.id()));
    }
};

template <class V, class A>
struct FieldCodec<std::vector<V, A>> {
    // Returns a std::string, unlike the other codecs, because the text is put together from the
    // element's: a vector of float vectors gives "list of list of number".
    static std::string typeName() { return std::string("list of ") + FieldCodec<V>::typeName(); }
    static void read(std::vector<V, A>& v, const Json& j, const FieldContext& ctx) {
        detail::expect(j.is_array(), "a list", j);
        // Replaces the old contents, so the list ends up exactly as long as the JSON array, and an
        // empty array empties it. If an element then throws, the ones before it are already read
        // and the rest hold V{}.
        v.assign(j.size(), V{});
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<V>::read(v[i], j[i], ctx);
    }
    static Json write(const std::vector<V, A>& v) {
        Json out = Json::array();
        for (const V& e : v) out.push_back(FieldCodec<V>::write(e));
        return out;
    }
    static void remap(std::vector<V, A>& v, const RefMapper& objects, const RefMapper& components) {
        // Passes both mappers down, so references are rewritten at whatever depth the lists nest.
        for (V& e : v) FieldCodec<V>::remap(e, objects, components);
    }
};

}  // namespace hr
