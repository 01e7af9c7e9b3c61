#include "platform/render/ParticleStyle.h"

namespace hr {

namespace {

ParticleStyle fire() {
    ParticleStyle s;
    s.rate = 28, s.continuous = true, s.maxParticles = 28;
    s.lifeMin = 0.45f, s.lifeMax = 0.8f, s.speedMin = 0.8f, s.speedMax = 1.6f, s.spread = 0.25f;
    s.emitRadius = 0.3f, s.gravity = 1.5f, s.drag = 0.5f;
    s.sizeStart = 0.55f, s.sizeEnd = 0.12f;
    s.colorStart = {1.0f, 0.85f, 0.3f, 1}, s.colorEnd = {0.95f, 0.2f, 0.05f, 0};
    s.additive = 0.45f;
    return s;
}

ParticleStyle smoke() {
    ParticleStyle s;
    s.rate = 8, s.continuous = true, s.maxParticles = 24;
    s.lifeMin = 1.6f, s.lifeMax = 2.6f, s.speedMin = 0.6f, s.speedMax = 1.1f, s.spread = 0.3f;
    s.emitRadius = 0.25f, s.gravity = 0.3f, s.drag = 0.3f;
    s.sizeStart = 0.4f, s.sizeEnd = 1.6f;
    s.colorStart = {0.35f, 0.35f, 0.37f, 0.55f}, s.colorEnd = {0.65f, 0.65f, 0.68f, 0};
    return s;
}

ParticleStyle explosion() {
    ParticleStyle s;
    s.burst = 48, s.maxParticles = 48;
    s.lifeMin = 0.4f, s.lifeMax = 0.9f, s.speedMin = 4, s.speedMax = 9, s.spread = 1;
    s.emitRadius = 0.2f, s.gravity = -3, s.drag = 3;
    s.sizeStart = 0.9f, s.sizeEnd = 0.2f;
    s.colorStart = {1.0f, 0.9f, 0.45f, 1}, s.colorEnd = {0.8f, 0.15f, 0.05f, 0};
    s.additive = 0.6f;
    return s;
}

ParticleStyle sparkle() {
    ParticleStyle s;
    s.burst = 20, s.maxParticles = 20;
    s.lifeMin = 0.4f, s.lifeMax = 0.8f, s.speedMin = 1.5f, s.speedMax = 3.5f, s.spread = 1;
    s.drag = 2;
    s.sizeStart = 0.4f, s.sizeEnd = 0.05f;
    s.colorStart = {1.0f, 1.0f, 0.75f, 1}, s.colorEnd = {1.0f, 0.85f, 0.3f, 0};
    s.additive = 0.8f, s.shape = ParticleShape::Star;
    return s;
}

ParticleStyle money() {
    ParticleStyle s;
    s.burst = 16, s.maxParticles = 16;
    s.lifeMin = 0.8f, s.lifeMax = 1.2f, s.speedMin = 3, s.speedMax = 5, s.spread = 0.45f;
    s.gravity = -12;
    s.sizeStart = 0.35f, s.sizeEnd = 0.3f;
    s.colorStart = {1.0f, 0.82f, 0.2f, 1}, s.colorEnd = {1.0f, 0.78f, 0.15f, 0};
    s.shape = ParticleShape::Disc;
    return s;
}

const std::array<ParticleStyle, kParticleKindNames.size()> kStyles{fire(), smoke(), explosion(), sparkle(), money()};

}  // namespace

const ParticleStyle& particleStyle(ParticleKind kind) { return kStyles[static_cast<size_t>(kind)]; }

}  // namespace hr
