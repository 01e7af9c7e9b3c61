/*
 * Supplies the constants that drive each particle effect, and the blend that colours a particle as
 * it ages. Each builder starts from ParticleStyle's defaults and sets what differs; the results go
 * into one constant table that particleStyle() reads. ParticleEffect takes rate, burst and cap
 * from the effect's kind, but speed, life, gravity and drag from each particle's own kind.
 * Retuning smoke() therefore also changes the smoke that rises from fires and explosions.
 */
#include "platform/render/ParticleStyle.h"

namespace hr {

namespace {

// Tongues of flame that flicker and glow, with a share of dark smoke rising above them.
ParticleStyle fire() {
    ParticleStyle s;
    // The cap leaves headroom: 23.4 flames a second living up to 0.7 s and 6.6 smoke puffs living
    // up to 1.4 s come to about 26 at once.
    s.rate = 30, s.continuous = true, s.maxParticles = 36;
    s.lifeMin = 0.4f, s.lifeMax = 0.7f, s.speedMin = 1.0f, s.speedMax = 1.8f, s.spread = 0.15f;
    s.emitRadius = 0.35f, s.gravity = 1.2f, s.drag = 0.6f;
    s.sizeStart = 0.75f, s.sizeEnd = 0.25f;
    s.colorStart = {1.0f, 0.92f, 0.45f, 1}, s.colorMid = {1.0f, 0.48f, 0.1f, 0.95f}, s.midAt = 0.35f;
    s.colorEnd = {0.85f, 0.15f, 0.04f, 0};
    s.additive = 0.35f, s.flicker = 0.18f, s.shape = ParticleShape::Flame;
    s.companion = ParticleKind::Smoke, s.companionShare = 0.22f;
    return s;
}

ParticleStyle smoke() {
    ParticleStyle s;
    s.rate = 12, s.continuous = true, s.maxParticles = 24;
    s.lifeMin = 1.0f, s.lifeMax = 1.4f, s.speedMin = 1.0f, s.speedMax = 1.7f, s.spread = 0.3f;
    s.emitRadius = 0.25f, s.gravity = 0.3f, s.drag = 0.3f;
    s.sizeStart = 0.4f, s.sizeEnd = 1.6f;
    // Alpha starts at 0 and peaks at a fifth of the life, so a puff fades in instead of popping
    // up.
    s.colorStart = {0.3f, 0.28f, 0.27f, 0}, s.colorMid = {0.32f, 0.31f, 0.31f, 0.7f}, s.midAt = 0.2f;
    s.colorEnd = {0.6f, 0.6f, 0.62f, 0};
    return s;
}

// Thick black smoke pouring out of something damaged: darker and denser than a fire's smoke,
// so it reads over a burning field.
ParticleStyle soot() {
    ParticleStyle s;
    s.rate = 16, s.continuous = true, s.maxParticles = 40;
    s.lifeMin = 1.4f, s.lifeMax = 2.0f, s.speedMin = 0.9f, s.speedMax = 1.5f, s.spread = 0.25f;
    s.emitRadius = 0.2f, s.gravity = 0.4f, s.drag = 0.35f;
    s.sizeStart = 0.45f, s.sizeEnd = 1.8f;
    s.colorStart = {0.1f, 0.1f, 0.1f, 0}, s.colorMid = {0.12f, 0.12f, 0.13f, 0.9f}, s.midAt = 0.15f;
    s.colorEnd = {0.3f, 0.3f, 0.32f, 0};
    return s;
}

ParticleStyle explosion() {
    ParticleStyle s;
    // Not continuous, so step() emits the burst once and stops. The cap counts particles still
    // alive: played again with 50 out, it adds only 22.
    s.burst = 72, s.maxParticles = 72;
    s.lifeMin = 0.5f, s.lifeMax = 1.0f, s.speedMin = 4, s.speedMax = 9, s.spread = 1;
    s.emitRadius = 0.2f, s.gravity = -3, s.drag = 3;
    s.sizeStart = 1.3f, s.sizeEnd = 0.3f;
    s.colorStart = {1.0f, 0.95f, 0.6f, 1}, s.colorMid = {1.0f, 0.45f, 0.08f, 1}, s.midAt = 0.3f;
    s.colorEnd = {0.6f, 0.12f, 0.04f, 0};
    s.additive = 0.6f, s.flicker = 0.1f;
    s.companion = ParticleKind::Smoke, s.companionShare = 0.35f;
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
    // Coins leave upwards, then drop: at speed 4 straight up, one peaks after a third of a second
    // and ends below its start.
    s.gravity = -12;
    s.sizeStart = 0.35f, s.sizeEnd = 0.3f;
    s.colorStart = {1.0f, 0.82f, 0.2f, 1}, s.colorEnd = {1.0f, 0.78f, 0.15f, 0};
    s.shape = ParticleShape::Disc;
    return s;
}

// Weather over the field, from an emitter that rides with the camera: drops falling fast
// through a wide patch of sky.
ParticleStyle rain() {
    ParticleStyle s;
    s.rate = 420, s.continuous = true, s.maxParticles = 420;
    // A small spread aims almost straight up, so the negative speeds are what turn the drops down.
    // Keep speedMin the lower number, -9 before -7.
    s.lifeMin = 0.8f, s.lifeMax = 1.0f, s.speedMin = -9, s.speedMax = -7, s.spread = 0.04f;  // downwards
    s.emitRadius = 6, s.gravity = -10;
    s.sizeStart = 0.1f, s.sizeEnd = 0.08f;
    s.colorStart = {0.72f, 0.8f, 0.92f, 0.7f}, s.colorEnd = {0.66f, 0.74f, 0.88f, 0.4f};
    return s;
}

// Autumn leaves blown about, turning slowly to the ground.
ParticleStyle leaves() {
    ParticleStyle s;
    // Here the cap limits the crowd: 14 a second living about 3 s would be 42. Leaves over the cap
    // are dropped, not emitted later.
    s.rate = 14, s.continuous = true, s.maxParticles = 40;
    s.lifeMin = 2.5f, s.lifeMax = 3.5f, s.speedMin = 1.5f, s.speedMax = 3, s.spread = 1;
    s.emitRadius = 8, s.gravity = -0.8f, s.drag = 0.3f;
    s.sizeStart = 0.22f, s.sizeEnd = 0.18f;
    s.colorStart = {0.93f, 0.55f, 0.12f, 1}, s.colorMid = {0.82f, 0.3f, 0.1f, 1}, s.midAt = 0.5f;
    s.colorEnd = {0.6f, 0.35f, 0.12f, 0};
    s.flicker = 0.3f, s.shape = ParticleShape::Disc;
    return s;
}

}  // namespace

// Fire at t = 0.675 is halfway from colorMid to colorEnd, (0.675 - 0.35) / 0.65 = 0.5, so its
// alpha is 0.475. `t` is not clamped here.
Color particleColor(const ParticleStyle& s, float t) {
    auto mix = [](Color a, Color b, float u) {
        return Color{lerp(a.r, b.r, u), lerp(a.g, b.g, u), lerp(a.b, b.b, u), lerp(a.a, b.a, u)};
    };
    // With no middle colour, colorMid is ignored; this also keeps midAt = 0 out of the divisions
    // below.
    if (s.midAt <= 0) return mix(s.colorStart, s.colorEnd, t);
    if (t < s.midAt) return mix(s.colorStart, s.colorMid, t / s.midAt);
    // The floor on the divisor covers midAt = 1, where t = 1 would otherwise give 0 / 0.
    return mix(s.colorMid, s.colorEnd, (t - s.midAt) / std::max(1 - s.midAt, 1e-4f));
}

namespace {

const std::array<ParticleStyle, kParticleKindNames.size()> kStyles{fire(),  smoke(), explosion(), sparkle(),
                                                                   money(), soot(),  rain(),      leaves()};

}  // namespace

// The enumerator's value is the index, so the table must follow the enum's order.
const ParticleStyle& particleStyle(ParticleKind kind) { return kStyles[static_cast<size_t>(kind)]; }

}  // namespace hr
