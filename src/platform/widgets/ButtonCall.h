// What a button tap does: call the named operation of the first behaviour of the button's
// target type in the scene, through the type's operation table.
#pragma once

#include <string>
#include <string_view>

namespace hr {

class Button;
class Component;
class ComponentRegistry;
class Log;
class Scene;

// Calls the operation; a missing target or operation is logged, naming the button's object.
bool callButtonOperation(const Button& button, Log& log);

// For the scene loader: empty when the target type is registered and has the operation,
// else what is wrong.
std::string checkButtonTarget(const Button& button, const ComponentRegistry& registry);

}  // namespace hr
