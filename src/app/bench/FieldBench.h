// `hayrush --bench field`: a synthetic field with the shape of the game's busiest frames.
#pragma once

#include <ostream>

#include "app/CommandLine.h"

namespace hr {

int runBench(const CommandLine& cmd, std::ostream& out, std::ostream& err);

}  // namespace hr
