#include "game/GameClips.h"

#include <array>

#include "levelflow/GameSounds.h"

namespace hr {

namespace {
using K = SoundKind;
// Levels measured with `make sounds-report`: every cue stands at least 6 dB over the engine in
// its first 200 ms, the engine about 12 dB under a typical cue, and no clip alone needs the
// limiter (its peak at its level stays under the mixer's ceiling).
constexpr std::array kClips{
    ClipInfo{"engine_hum", 1.0f, true, K::Engine, 0, 0},
    ClipInfo{"collect", 0.15f, false, K::Cue, 0, 0.06f},
    ClipInfo{"coin", 0.35f, false, K::Reward, 0, 0.05f},
    ClipInfo{"cash_register", 0.6f, false, K::Reward, 0, 0.03f},
    ClipInfo{"click", 0.06f, false, K::Cue, 4, 0.05f},
    ClipInfo{"upgrade", 0.7f, false, K::Reward, 0, 0},
    ClipInfo{"explosion", 1.2f, false, K::Alarm, 0, 0},
    ClipInfo{"fire", 2.0f, true, K::Alarm, 4, 0},
    ClipInfo{"victory", 1.6f, false, K::Reward, 0, 0},
    ClipInfo{"defeat", 1.2f, false, K::Alarm, 0, 0},
    ClipInfo{"smoke", 0.5f, false, K::Alarm, 0, 0},
    ClipInfo{sounds::Cut, 0.14f, false, K::Cue, 0, 0.12f},
    ClipInfo{sounds::Bale, 0.16f, false, K::Cue, 0, 0.08f},
    ClipInfo{sounds::Full, 0.45f, false, K::Alarm, -8, 0},
    ClipInfo{sounds::Unload, 0.12f, false, K::Reward, -3, 0.04f},
    ClipInfo{sounds::Crackle, 2.0f, true, K::Alarm, 4, 0},
    ClipInfo{sounds::Hurt, 0.45f, false, K::Alarm, 0, 0},
};
}  // namespace

std::span<const ClipInfo> gameClips() { return kClips; }

KindLevels gameKindLevels() { return {{-12, -4, -4, -4}}; }

}  // namespace hr
