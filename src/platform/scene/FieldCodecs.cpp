/*
 * Converts component fields between memory and JSON, and rewrites the references they hold through
 * a pair of mappers. A codec is a set of functions over an untyped pointer to the field; FieldInfo
 * supplies that pointer and passes the codec to its own functions, which is how the list,
 * component and named codecs reach their settings. Readers throw FieldError for JSON that does not
 * fit and quote it in the message. A codec without a remap function has no references to rewrite.
 */
#include "platform/scene/FieldCodecs.h"

#include <string>

namespace hr {

void detail::expect(bool ok, const char* what, const Json& j) {
    if (!ok) throw FieldError(std::string("expected ") + what + ", got " + jsonExcerpt(j));
}

namespace {

// `whole` is what a wrong type is reported with: in [1, true, 3] the message quotes the full list,
// while a number out of range is quoted alone.
float readFloat(const Json& j, const char* what, const Json& whole) {
    detail::expect(j.is_number(), what, whole);
    // Tested before the conversion, because a JSON number such as 1e300 is beyond what a float can
    // hold.
    if (!isFloatNumber(j)) throw FieldError(jsonExcerpt(j) + " is out of range (numbers are " + kFloatRange + ")");
    return j.get<float>();
}

float readNumberAt(const Json& j, size_t i) { return readFloat(j[i], "numbers", j); }

// A plain type's codec from its reader and writer.
template <class V, void (*ReadV)(V&, const Json&, const FieldContext&), Json (*WriteV)(const V&)>
ValueCodec plainCodec(std::string typeName) {
    ValueCodec c;
    c.typeName = std::move(typeName);
    // The reader and writer are template arguments, so the lambdas need no captures. The cast is
    // unchecked: the pointer must lead to a V.
    c.read = [](const ValueCodec&, void* v, const Json& j, const FieldContext& ctx) {
        ReadV(*static_cast<V*>(v), j, ctx);
    };
    c.write = [](const ValueCodec&, const void* v) { return WriteV(*static_cast<const V*>(v)); };
    return c;
}

void readBool(bool& v, const Json& j, const FieldContext&) {
    detail::expect(j.is_boolean(), "a boolean", j);
    v = j.get<bool>();
}

void readInt(int32_t& v, const Json& j, const FieldContext&) {
    // Unsigned first: 2^63 and above would read back negative as a signed number.
    const bool fits = j.is_number_unsigned()  ? j.get<uint64_t>() <= INT32_MAX
                      : j.is_number_integer() ? j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX
                                              : false;
    // 3000000000 is refused as above 2147483647, and 2.0 is refused too because the JSON library
    // holds it as a floating-point number.
    detail::expect(fits, "a 32-bit integer", j);
    // The check has bounded the value, so reading it as signed and narrowing it loses nothing.
    v = static_cast<int32_t>(j.get<int64_t>());
}

void readNumber(float& v, const Json& j, const FieldContext&) { v = readFloat(j, "a number", j); }

void readString(std::string& v, const Json& j, const FieldContext&) {
    detail::expect(j.is_string(), "a string", j);
    v = j.get<std::string>();
}

void readVec2(Vec2& v, const Json& j, const FieldContext&) {
    detail::expect(j.is_array() && j.size() == 2, "[x, y]", j);
    v = {readNumberAt(j, 0), readNumberAt(j, 1)};
}

void readVec3(Vec3& v, const Json& j, const FieldContext&) {
    detail::expect(j.is_array() && j.size() == 3, "[x, y, z]", j);
    v = {readNumberAt(j, 0), readNumberAt(j, 1), readNumberAt(j, 2)};
}

constexpr const char* kColorType = "[r, g, b] or [r, g, b, a]";

void readColor(Color& v, const Json& j, const FieldContext&) {
    detail::expect(j.is_array() && (j.size() == 3 || j.size() == 4), kColorType, j);
    // Three numbers mean an opaque colour, so [1, 0, 0] reads as (1, 0, 0, 1); writeColor puts out
    // all four.
    v = {readNumberAt(j, 0), readNumberAt(j, 1), readNumberAt(j, 2), j.size() == 4 ? readNumberAt(j, 3) : 1.0f};
}

// The object a name in the scene stands for; null reads as no object.
SceneObject* readObjectName(const Json& j, const FieldContext& ctx) {
    detail::expect(j.is_string(), "an object name", j);
    SceneObject* o = ctx.findObject(j.get<std::string>());
    if (!o) throw FieldError("no object or template named " + inQuotes(j.get_ref<const std::string&>()));
    return o;
}

void readObject(ObjectRef& v, const Json& j, const FieldContext& ctx) {
    // Null is dealt with here because readObjectName accepts strings only.
    v = j.is_null() ? ObjectRef{} : readObjectName(j, ctx);
}

template <class V>
Json writeAsIs(const V& v) {
    return v;
}
Json writeVec2(const Vec2& v) { return Json::array({v.x, v.y}); }
Json writeVec3(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
Json writeColor(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
// An empty reference is written as null, which readObject turns back into an empty reference.
Json writeObject(const ObjectRef& v) { return v ? Json(v->name()) : Json(); }

}  // namespace

const ValueCodec& FieldCodec<bool>::codec() {
    // Made once, on the first call, and kept until the program ends, so other codecs can hold its
    // address. The other codec functions here follow the same pattern.
    static const ValueCodec c = plainCodec<bool, readBool, writeAsIs<bool>>("boolean");
    return c;
}
const ValueCodec& FieldCodec<int32_t>::codec() {
    static const ValueCodec c = plainCodec<int32_t, readInt, writeAsIs<int32_t>>("integer");
    return c;
}
const ValueCodec& FieldCodec<float>::codec() {
    static const ValueCodec c = plainCodec<float, readNumber, writeAsIs<float>>("number");
    return c;
}
const ValueCodec& FieldCodec<std::string>::codec() {
    static const ValueCodec c = plainCodec<std::string, readString, writeAsIs<std::string>>("string");
    return c;
}
const ValueCodec& FieldCodec<Vec2>::codec() {
    static const ValueCodec c = plainCodec<Vec2, readVec2, writeVec2>("[x, y]");
    return c;
}
const ValueCodec& FieldCodec<Vec3>::codec() {
    static const ValueCodec c = plainCodec<Vec3, readVec3, writeVec3>("[x, y, z]");
    return c;
}
const ValueCodec& FieldCodec<Color>::codec() {
    static const ValueCodec c = plainCodec<Color, readColor, writeColor>(kColorType);
    return c;
}
const ValueCodec& FieldCodec<ObjectRef>::codec() {
    static const ValueCodec c = [] {
        ValueCodec o = plainCodec<ObjectRef, readObject, writeObject>("object name");
        o.remap = [](const ValueCodec&, void* v, const RefMapper& objects, const RefMapper&) {
            auto& ref = *static_cast<ObjectRef*>(v);
            // The mapper takes the id held now and gives the one to hold instead. Only the object
            // mapper matters to this type.
            ref = ObjectRef(objects(ref.id()));
        };
        return o;
    }();
    return c;
}

ValueCodec listCodec(const ValueCodec& element, ValueCodec::List list) {
    ValueCodec c;
    c.typeName = std::string("list of ") + element.typeName;
    c.list = list;
    // Kept by address, so the element's codec must outlive every copy of the list's codec.
    c.list.element = &element;
    c.read = [](const ValueCodec& self, void* v, const Json& j, const FieldContext& ctx) {
        const ValueCodec::List& l = self.list;
        detail::expect(j.is_array(), "a list", j);
        // The list gets its length first, so that `at` has a place to give for each element. If an
        // element then fails to read, the exception leaves the earlier ones already overwritten.
        l.assign(v, j.size());
        for (size_t i = 0; i < j.size(); ++i) l.element->read(*l.element, l.at(v, i), j[i], ctx);
    };
    c.write = [](const ValueCodec& self, const void* v) {
        const ValueCodec::List& l = self.list;
        Json out = Json::array();
        void* items = const_cast<void*>(v);  // `at` only reads here
        for (size_t i = 0, n = l.size(v); i < n; ++i) out.push_back(l.element->write(*l.element, l.at(items, i)));
        return out;
    };
    // Set only if the element can be remapped, so FieldInfo::remap passes over a list of numbers
    // but visits each entry in a list of object references. Lists of lists work by the same test
    // on the inner codec.
    if (element.remap)
        c.remap = [](const ValueCodec& self, void* v, const RefMapper& objects, const RefMapper& components) {
            const ValueCodec::List& l = self.list;
            for (size_t i = 0, n = l.size(v); i < n; ++i) l.element->remap(*l.element, l.at(v, i), objects, components);
        };
    return c;
}

// One body serves references to all component types by working on ComponentRefBase, so the field
// pointer must lead to that base. What differs by type, the search on an object and the name for
// messages, comes in `component`.
ValueCodec componentRefCodec(ValueCodec::ComponentOn component) {
    ValueCodec c;
    c.typeName = "object name";
    c.component = component;
    c.read = [](const ValueCodec& self, void* v, const Json& j, const FieldContext& ctx) {
        auto& ref = *static_cast<ComponentRefBase*>(v);
        if (j.is_null()) {
            ref = {};
            return;
        }
        SceneObject* o = readObjectName(j, ctx);
        // The JSON names only the object; the field's type decides which component on it is meant.
        // An object without that component is an error, not an empty reference.
        const SlotId found = self.component.find(*o);
        if (!found)
            throw FieldError("object \"" + o->name() + "\" has no " + std::string(self.component.typeName) +
                             " component");
        ref = ComponentRefBase(found);
    };
    c.write = [](const ValueCodec&, const void* v) {
        // A reference that leads to no component is written as null, which the reader above
        // accepts as empty.
        const Component* target = static_cast<const ComponentRefBase*>(v)->getBase();
        return target ? Json(target->sceneObject().name()) : Json();
    };
    c.remap = [](const ValueCodec&, void* v, const RefMapper&, const RefMapper& components) {
        auto& ref = *static_cast<ComponentRefBase*>(v);
        // Component ids go through the second mapper, where the ObjectRef codec uses the first.
        ref = ComponentRefBase(components(ref.id()));
    };
    return c;
}

ValueCodec namedCodec(ValueCodec::Names named) {
    ValueCodec c;
    c.typeName = "one of ";
    // Names "a" and "b" give "one of a, b", which the reader's error message repeats after
    // "expected".
    for (size_t i = 0; i < named.names.size(); ++i) c.typeName += (i ? ", " : "") + std::string(named.names[i]);
    c.named = named;
    c.read = [](const ValueCodec& self, void* v, const Json& j, const FieldContext&) {
        if (j.is_string()) {
            const std::string name = j.get<std::string>();
            for (size_t i = 0; i < self.named.names.size(); ++i)
                if (self.named.names[i] == name) {
                    // The value is passed on as its position in `names`, so `set` and `get` must
                    // agree on that numbering.
                    self.named.set(v, i);
                    return;
                }
        }
        // A value that is not a string ends here as well as an unlisted name.
        throw FieldError("expected " + self.typeName + ", got " + jsonExcerpt(j));
    };
    c.write = [](const ValueCodec& self, const void* v) {
        // `get` must return a position below names.size(), since it is used directly as the index.
        return Json(std::string(self.named.names[self.named.get(v)]));
    };
    return c;
}

void FieldInfo::set(Component& c, const Json& j, const FieldContext& ctx) const {
    codec->read(*codec, value(c), j, ctx);
}

// The cast is there only to reach the field's address through `value`; the codec's writer receives
// it as const.
Json FieldInfo::get(const Component& c) const { return codec->write(*codec, value(const_cast<Component&>(c))); }

void FieldInfo::remap(Component& c, const RefMapper& objects, const RefMapper& components) const {
    // Plain values such as numbers and strings have no remap function and are left as they are.
    if (codec->remap) codec->remap(*codec, value(c), objects, components);
}

}  // namespace hr
