// The particle effect kinds and how each looks and moves.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/scene/Fields.h"

namespace hr {

enum class ParticleKind : uint8_t { Fire, Smoke, Explosion, Sparkle, Money, Soot };

inline constexpr std::array<std::string_view, 6> kParticleKindNames{"fire",    "smoke", "explosion",
                                                                    "sparkle", "money", "soot"};

template <>
struct FieldCodec<ParticleKind> : NamedEnumCodec<ParticleKind, kParticleKindNames> {};

enum class ParticleShape : uint8_t { Soft, Disc, Star, Flame };

struct ParticleStyle {
    float rate = 0;           // particles per second while playing; 0 for a burst only
    int burst = 0;            // particles at play()
    bool continuous = false;  // keeps emitting until stop()
    int maxParticles = 32;
    float lifeMin = 1, lifeMax = 1;
    float speedMin = 1, speedMax = 1;
    float spread = 1;  // 0: straight up, 1: any direction
    float emitRadius = 0;
    float gravity = 0;  // vertical acceleration (negative falls)
    float drag = 0;     // velocity lost per second, as a fraction
    float sizeStart = 0.5f, sizeEnd = 0.5f;
    Color colorStart, colorEnd;
    Color colorMid;  // used when midAt > 0: the colour at that share of the life
    float midAt = 0;
    float additive = 0;  // 0: covers what is behind, 1: adds light to it
    float flicker = 0;   // how much the size quivers, as a share of it
    ParticleShape shape = ParticleShape::Soft;
    // A share of the particles that are of another kind (smoke rising from flames).
    ParticleKind companion = ParticleKind::Fire;
    float companionShare = 0;
};

const ParticleStyle& particleStyle(ParticleKind kind);

// The colour at `t` (0 to 1) of a particle's life.
Color particleColor(const ParticleStyle& s, float t);

}  // namespace hr
