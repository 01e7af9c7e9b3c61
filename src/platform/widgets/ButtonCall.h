// What a button tap does: call the named operation of the first behaviour of the button's
// target type in the scene, through the type's operation table. Button::validate, for the
// scene loader, is here too.
#pragma once

namespace hr {

class Button;
class Log;

// Calls the operation, then the list of calls; each one missing is logged, naming the button's
// object, and the rest still run. True when every call was made.
bool callButtonOperation(const Button& button, Log& log);

}  // namespace hr
