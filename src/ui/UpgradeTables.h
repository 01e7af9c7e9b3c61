// The upgrade shop's tables: what each step of the Speed, Capacity and Power tracks gives the
// vehicle, and what the step after it costs in gems. All three tracks share the prices.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace hr::upgrades {

inline constexpr int kMaxStep = 8;

// The price of the step from k to k + 1.
inline constexpr std::array<int32_t, kMaxStep> kPrice = {10, 30, 50, 70, 100, 150, 200, 250};

// The next step's price, or "MAX" at the last step.
inline std::string priceLabel(int step) {
    return step >= 0 && step < kMaxStep ? std::to_string(kPrice[step]) : std::string("MAX");
}

struct SpeedStep {
    float speed;    // movespeed and inimovespeed
    float turning;  // rotatespeed and inirotatespeed
};
inline constexpr std::array<SpeedStep, kMaxStep + 1> kSpeed = {{
    {150, 4.0f},
    {180, 4.5f},
    {200, 5.0f},
    {230, 5.5f},
    {250, 5.5f},
    {300, 6.0f},
    {330, 6.3f},
    {360, 6.6f},
    {400, 7.0f},
}};

struct CapacityStep {
    int32_t capacity;     // pieces on the first stack
    int32_t capacitymax;  // pieces on the second stack
};
inline constexpr std::array<CapacityStep, kMaxStep + 1> kCapacity = {{
    {20, 0},
    {30, 0},
    {40, 0},
    {40, 20},
    {40, 30},
    {40, 40},
    {50, 50},
    {60, 60},
    {75, 75},
}};

// A purchase writes another powerspeed than a level start for some steps: buying step 1 leaves
// 80 until the next scene starts. Step 0 is never reached by a purchase.
struct PowerStep {
    float atStart;
    float onPurchase;
    float rotation;  // powerrotation, the same for both
};
inline constexpr std::array<PowerStep, kMaxStep + 1> kPower = {{
    {80, 80, 1.5f},
    {100, 80, 2.0f},
    {120, 100, 2.0f},
    {130, 120, 2.5f},
    {140, 130, 2.5f},
    {150, 140, 3.0f},
    {160, 160, 3.2f},
    {170, 180, 3.5f},
    {200, 200, 4.0f},
}};

}  // namespace hr::upgrades
