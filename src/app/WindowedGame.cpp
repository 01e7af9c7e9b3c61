#include "app/WindowedGame.h"

#include "app/HeadlessRunner.h"

namespace hr {

int runWindowedGame(const CommandLine& cmd, std::ostream& err) {
    if (cmd.mode == CommandLine::Mode::Screenshot) {
        err << "hayrush: this build has no renderer yet, so no screenshot\n";
        return 1;
    }
    err << "hayrush: no window yet: running the loading scene headless for 5 s (see --headless)\n";
    CommandLine headless = cmd;
    headless.mode = CommandLine::Mode::Headless;
    headless.seconds = 5.0;
    return runHeadless(headless, err);
}

}  // namespace hr
