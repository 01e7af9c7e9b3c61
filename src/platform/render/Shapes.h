// The one way to give the renderer a shape of its own: a game registers each by the name scene
// files use and a function that builds its mesh, before it loads a scene. The engine's shapes
// (Primitive.h) are registered from the start.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/Primitive.h"
#include "platform/render/PrimitiveMesh.h"

namespace hr {

using ShapeBuilder = std::function<MeshData()>;

// The id of the shape named `name`, registered now if it is new (ids follow in registration
// order). Fails past kMaxShapes.
Primitive registerShape(std::string_view name, ShapeBuilder build);
std::optional<Primitive> findShape(std::string_view name);
std::string_view shapeName(Primitive shape);
size_t shapeCount();
// The mesh of a registered shape; an empty one for an id nothing is registered under.
MeshData buildShape(Primitive shape);
// "box, cylinder, ...": every name registered, for messages.
std::string shapeNames();

}  // namespace hr
