/*
 * Turns the field benchmark's key=value words into settings, checking each value against a bound
 * and stopping at the first bad word. Words are applied in order, so a repeated key takes its last
 * value, and settings read before a bad word stay changed in out.
 */
#include "FieldParams.h"

#include "platform/core/NumberText.h"
#include "platform/core/StrictJson.h"

namespace hr {

namespace {
// Bounds of the settings: far past the game's busiest frames, short of what cannot be built.
constexpr int64_t kMaxPatches = 1'000'000, kMaxTweens = 10'000'000, kMaxFires = 100'000;
constexpr double kMaxSeconds = 86'400;
}  // namespace

bool parseFieldParams(const std::vector<std::string>& words, FieldParams& out, std::string& error) {
    for (const std::string& w : words) {
        auto eq = w.find('=');
        std::string key = w.substr(0, eq), value = eq == std::string::npos ? "" : w.substr(eq + 1);
        // Parses into 64 bits and narrows afterwards; every max passed here is at most 10,000,000,
        // so the cast to int cannot overflow.
        auto count = [&](int& field, int64_t max) {
            int64_t n;
            if (!parseWholeNumber(value, 0, max, n)) return false;
            field = static_cast<int>(n);
            return true;
        };
        // Stays false for an unknown key as well, so a misspelt setting is reported instead of
        // ignored.
        bool ok = false;
        if (key == "patches") ok = count(out.patches, kMaxPatches);
        if (key == "tweens") ok = count(out.tweens, kMaxTweens);
        if (key == "fires") ok = count(out.fires, kMaxFires);
        if (key == "seed") ok = parseWholeNumber(value, out.seed);
        if (key == "phases" && (value == "0" || value == "1")) {
            out.phases = value == "1";
            ok = true;
        }
        if (key == "seconds") ok = parseDecimal(value, 0, kMaxSeconds, out.seconds) && out.seconds > 0;
        if (!ok) {
            error = "field benchmark: bad setting " + inQuotes(w) + " (patches=0.." + std::to_string(kMaxPatches) +
                    " tweens=0.." + std::to_string(kMaxTweens) + " fires=0.." + std::to_string(kMaxFires) +
                    " seconds=0.." + std::to_string(static_cast<int>(kMaxSeconds)) + " seed=N phases=0|1)";
            return false;
        }
    }
    return true;
}

}  // namespace hr
