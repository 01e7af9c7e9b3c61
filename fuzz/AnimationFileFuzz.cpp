// Animation files: any bytes give a controller or a message, never a crash; what is accepted
// samples to finite values.
#include <cmath>

#include "platform/animation/AnimationLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    hr::AnimationLibrary::Entry e = hr::AnimationLibrary::parse(text, "Fuzz", "Fuzz.json");
    if ((e.controller == nullptr) == e.error.empty()) __builtin_trap();
    if (!e.controller) return 0;
    for (const hr::AnimationState& s : e.controller->states())
        for (const hr::AnimationTrack& t : s.tracks)
            for (const auto* keys : {&t.position, &t.rotation, &t.scale})
                if (!keys->empty())
                    for (float at : {0.0f, s.length * 0.5f, s.length}) {
                        hr::Vec3 v = hr::AnimationTrack::sample(*keys, at);
                        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) __builtin_trap();
                    }
    return 0;
}
