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

// Calls the operation, then the list of calls; each one missing is logged, naming the button's
// object, and the rest still run. True when every call was made.
bool callButtonOperation(const Button& button, Log& log);

// For the scene loader: empty when every call names a registered type with that operation
// (and the object it needs), else what is wrong.
std::string checkButtonTarget(const Button& button, const ComponentRegistry& registry);

}  // namespace hr
