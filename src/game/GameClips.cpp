/*
 * Keeps the clip table as a compile-time constant with static storage, so the read-only view it
 * hands out stays valid for the whole run and needs no copy.
 */
#include "game/GameClips.h"

#include <array>

namespace hr {

namespace {
constexpr std::array kClips{
    ClipInfo{"engine_hum", 1.0f, true},     ClipInfo{"collect", 0.15f, false}, ClipInfo{"coin", 0.35f, false},
    ClipInfo{"cash_register", 0.6f, false}, ClipInfo{"click", 0.06f, false},   ClipInfo{"upgrade", 0.7f, false},
    ClipInfo{"explosion", 1.2f, false},     ClipInfo{"fire", 2.0f, true},      ClipInfo{"victory", 1.6f, false},
    ClipInfo{"defeat", 1.2f, false},        ClipInfo{"smoke", 0.5f, false},
};
}  // namespace

std::span<const ClipInfo> gameClips() { return kClips; }

}  // namespace hr
