// The game in a window (or rendered offscreen for --screenshot).
#pragma once

#include <ostream>

#include "app/CommandLine.h"

namespace hr {

class Engine;

int runWindowedGame(const CommandLine& cmd, std::ostream& err);

// The window lost or regained focus: the game stops in every state, and only a level being
// played shows its pause screen (which stays up until Resume).
void windowFocusLost(Engine& engine);
void windowFocusGained(Engine& engine);

}  // namespace hr
