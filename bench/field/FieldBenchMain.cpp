// field_bench [patches=N] [tweens=N] [fires=N] [seconds=N] [seed=N] [phases=1]: a synthetic field
// with the shape of the game's busiest frames; prints one JSON line.
#include <iostream>
#include <string>
#include <vector>

#include "FieldWorkload.h"

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    hr::FieldParams params;
    std::string error;
    if (!hr::parseFieldParams(words, params, error)) {
        std::cerr << "field_bench: " << error << "\n"
                  << "usage: field_bench [patches=N] [tweens=N] [fires=N] [seconds=N] [seed=N] [phases=1]\n";
        return 2;
    }
    std::cout << hr::runFieldWorkload(params).toJson().dump() << "\n";
    return 0;
}
