// Plays a scene with no window: fixed frame time 1/60 s, seeded randomness, input from a
// script, and a trace of what happened. Same arguments and script → byte-identical trace.
#pragma once

#include <functional>
#include <ostream>

#include "app/CommandLine.h"
#include "platform/scene/Fields.h"

namespace hr {

// Returns the process exit code: 0 done, 1 bad content or a failed run, 2 a bad script. At the
// end the hash of the game's state goes to `out` ("state 0123456789abcdef"), the same for the
// same arguments and script. `extraTypes` lets tests add component types of their own.
int runHeadless(const CommandLine& cmd, std::ostream& out, std::ostream& err,
                const std::function<void(ComponentRegistry&)>& extraTypes = {});

}  // namespace hr
