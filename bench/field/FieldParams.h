// The settings of the field benchmark (`field_bench key=value ...`).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hr {

struct FieldParams {
    int patches = 2500;
    int tweens = 5000;
    int fires = 4;
    double seconds = 60;
    uint64_t seed = 1;
    bool phases = false;  // also report where the frame's time goes
};

// Reads `key=value` words; false with a message on a bad word.
bool parseFieldParams(const std::vector<std::string>& words, FieldParams& out, std::string& error);

}  // namespace hr
