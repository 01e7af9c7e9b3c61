#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"

namespace hr {

void ParticleEffect::play() {
    emitting_ = true;
    burstPending_ = true;  // the kind is read at the next step, so it may still change
    emitCarry_ = 0;
}

void ParticleEffect::stop() {
    emitting_ = false;
    burstPending_ = false;
}

void ParticleEffect::onLiveChanged(bool live) {
    if (live) {
        if (playOnStart) play();
    } else {
        stop();
        Particles().swap(particles_);  // its room back to the recycler
    }
}

void ParticleEffect::step(float dt, Vec3 origin, Random& random) {
    const ParticleStyle& s = particleStyle(kind);
    for (Particle& p : particles_) {
        const ParticleStyle& own = particleStyle(p.kind);
        p.age += dt;
        p.velocity.y += own.gravity * scale * dt;
        p.velocity = p.velocity * std::max(0.0f, 1 - own.drag * dt);
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

    if (!emitting_) {
        // A fire that has died gives its room back for the next patch to burn.
        if (particles_.empty() && particles_.capacity() > 0) Particles().swap(particles_);
        return;
    }
    if (burstPending_) {
        if (s.burst > 0) emit(s.burst, origin, random);
        burstPending_ = false;
    }
    if (s.rate > 0) {
        emitCarry_ += s.rate * dt;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        emit(n, origin, random);
    }
    if (!s.continuous) emitting_ = false;
}

void ParticleEffect::emit(int count, Vec3 origin, Random& random) {
    const ParticleStyle& mine = particleStyle(kind);
    count = std::min(count, mine.maxParticles - static_cast<int>(particles_.size()));
    // All the room at once: one recycled block a fire, handed on when it dies.
    if (count > 0 && particles_.capacity() == 0) particles_.reserve(static_cast<size_t>(mine.maxParticles));
    for (int i = 0; i < count; ++i) {
        ParticleKind k =
            mine.companionShare > 0 && random.range(0.0f, 1.0f) < mine.companionShare ? mine.companion : kind;
        const ParticleStyle& s = particleStyle(k);
        Vec3 dir = random.insideUnitSphere() * s.spread + Vec3{0, 1 - s.spread, 0};
        if (dir.lengthSquared() < 1e-6f) dir = {0, 1, 0};
        Vec3 around = random.insideUnitSphere() * (s.emitRadius * scale);
        Particle p;
        p.position = origin + Vec3{around.x, std::fabs(around.y) * 0.3f, around.z};
        p.velocity = dir.normalized() * (random.range(s.speedMin, s.speedMax) * scale);
        p.life = random.range(s.lifeMin, s.lifeMax);
        p.sizeFactor = random.range(0.75f, 1.25f);
        p.kind = k;
        particles_.push_back(p);
    }
}

}  // namespace hr
