// Where the guide arrow points: the one next thing to do, from what the player can see.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace hr {

enum class NextStep { None, Barn, Sale, Gate, House };

struct StepFacts {
    // Which zones the level has (an arrow never points at one that is not there).
    bool barn = false, sale = false, gate = false, house = false;
    int32_t load = 0;        // hay on the trailer
    int32_t room = 0;        // places on the trailer
    bool fieldBare = false;  // no uncut grass left
    bool unloading = false;  // standing on the barn's pad with hay aboard
    int32_t coinsWaiting = 0;
    int32_t cash = 0;
    std::optional<int32_t> price;  // what the gate still asks
    int32_t passengers = 0;
};

// The gate once the cash covers it; the barn's pad when the trailer is full (or the field is
// bare and hay is aboard, or the unloading has begun); the sale once coins wait; the house while passengers ride.
NextStep chooseNextStep(const StepFacts& facts);

// "none", "barn", "sale", "gate", "house": the guide's state as the trace shows it.
std::string_view stepName(NextStep step);

}  // namespace hr
