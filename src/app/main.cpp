// hayrush: the game in a window, the headless runner and screenshots.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/WindowedGame.h"

// The exit code is that of the chosen mode, or 2 when the arguments cannot be parsed. The usage
// text goes to the error stream after a mistake, but to standard output with code 0 when asked
// for.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cmd = hr::parseCommandLine(args, error);
    if (!cmd) {
        std::cerr << "hayrush: " << error << "\n" << hr::usageText();
        return 2;
    }
    switch (cmd->mode) {
        case hr::CommandLine::Mode::Help: std::cout << hr::usageText(); return 0;
        case hr::CommandLine::Mode::Headless: return hr::runHeadless(*cmd, std::cout, std::cerr);
        case hr::CommandLine::Mode::Window:
        // Both modes share one entry, which tells them apart by cmd->mode.
        case hr::CommandLine::Mode::Screenshot: return hr::runWindowedGame(*cmd, std::cerr);
    }
    return 0;
}
