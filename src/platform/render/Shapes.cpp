/*
 * Keeps the table of mesh shapes and lets fields of type Primitive be read and written by shape
 * name. A shape's id is its index in one list shared by the whole process; the list only grows, so
 * an id stays valid once handed out.
 */
#include "platform/render/Shapes.h"

#include <stdexcept>
#include <vector>

#include "platform/scene/FieldCodecs.h"

namespace hr {

namespace {

struct Shape {
    std::string name;
    ShapeBuilder build;
};

std::vector<Shape>& shapes() {
    // Filled on first use, so the built-in shapes come before any registered one, however early
    // that registration runs.
    static std::vector<Shape> list = [] {
        std::vector<Shape> l;
        // The position here is the id: "cone" at index 2 is built by casting 2 to Primitive, so
        // this order must match that type's values.
        const char* names[kBuiltInShapeCount] = {"box", "cylinder", "cone", "sphere", "capsule", "plane", "roof"};
        for (int i = 0; i < kBuiltInShapeCount; ++i)
            l.push_back({names[i], [i] { return buildPrimitiveMesh(static_cast<Primitive>(i)); }});
        return l;
    }();
    return list;
}

}  // namespace

Primitive registerShape(std::string_view name, ShapeBuilder build) {
    // A name already taken keeps its first builder, and the new one is dropped.
    if (std::optional<Primitive> known = findShape(name)) return *known;
    if (shapes().size() >= static_cast<size_t>(kMaxShapes))
        throw std::length_error("more than " + std::to_string(kMaxShapes) + " mesh shapes");
    shapes().push_back({std::string(name), std::move(build)});
    // The first shape added after the seven built-in ones gets id 7.
    return static_cast<Primitive>(shapes().size() - 1);
}

std::optional<Primitive> findShape(std::string_view name) {
    for (size_t i = 0; i < shapes().size(); ++i)
        if (shapes()[i].name == name) return static_cast<Primitive>(i);
    return std::nullopt;
}

// The view points into the list's own string; do not hold it across registerShape, which may move
// the entries.
std::string_view shapeName(Primitive shape) {
    const auto i = static_cast<size_t>(shape);
    return i < shapes().size() ? std::string_view(shapes()[i].name) : std::string_view();
}

size_t shapeCount() { return shapes().size(); }

MeshData buildShape(Primitive shape) {
    const auto i = static_cast<size_t>(shape);
    return i < shapes().size() ? shapes()[i].build() : MeshData{};
}

std::string shapeNames() {
    std::string s;
    for (size_t i = 0; i < shapes().size(); ++i) s += (i ? ", " : "") + shapes()[i].name;
    return s;
}

const ValueCodec& FieldCodec<Primitive>::codec() {
    static const ValueCodec c = [] {
        ValueCodec shape;
        shape.typeName = "a shape name";
        shape.read = [](const ValueCodec&, void* value, const Json& j, const FieldContext&) {
            if (j.is_string())
                if (std::optional<Primitive> found = findShape(j.get_ref<const std::string&>())) {
                    *static_cast<Primitive*>(value) = *found;
                    return;
                }
            // Reached both by a value that is not a string and by a name no shape has.
            throw FieldError("expected one of " + shapeNames() + ", got " + jsonExcerpt(j));
        };
        shape.write = [](const ValueCodec&, const void* value) {
            return Json(std::string(shapeName(*static_cast<const Primitive*>(value))));
        };
        return shape;
    }();
    return c;
}

}  // namespace hr
