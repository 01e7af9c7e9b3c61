// A particle effect on an object. Particles live in world space from where the object was
// when they were emitted, so smoke stays behind a moving tractor. The scene's RenderWorld
// moves them once per frame on scaled time (they stand still while the game is paused).
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Recycler.h"
#include "platform/render/ParticleStyle.h"
#include "platform/render/RenderComponent.h"
#include "platform/scene/Fields.h"

namespace hr {

class Random;

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float life = 1;
    float sizeFactor = 1;
    ParticleKind kind = ParticleKind::Fire;  // the effect's own, or its style's companion
};

class ParticleEffect : public RenderComponent {
public:
    static constexpr std::string_view kTypeName = "ParticleEffect";
    ParticleKind kind = ParticleKind::Fire;
    bool playOnStart = true;  // plays whenever the object becomes active
    float scale = 1;          // sizes and speeds

    static void describe(Fields<ParticleEffect>& f) {
        f.add("kind", &ParticleEffect::kind)
            .add("playOnStart", &ParticleEffect::playOnStart)
            .add("scale", &ParticleEffect::scale)
            .operation("play", &ParticleEffect::play)
            .operation("stop", &ParticleEffect::stop);
    }

    FieldProblem validate(const ComponentRegistry&) const;

    // Starts emitting (a burst kind emits its burst at the next step). Playing again restarts.
    void play();
    // Stops emitting; the particles already out live their lives.
    void stop();
    // Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    using Particles = RecycledVector<Particle>;  // a fire on every burning patch comes and goes
    const Particles& particles() const { return particles_; }

    // Moves the particles by dt seconds and emits new ones at `origin`.
    void step(float dt, Vec3 origin, Random& random);

    void onLiveChanged(bool live) override;

private:
    void emit(int count, Vec3 origin, Random& random);

    bool emitting_ = false;
    bool burstPending_ = false;
    float emitCarry_ = 0;
    Particles particles_;
};

}  // namespace hr
