/*
 * Each frame polls the level-won flag and, the first time it is set, starts a single timed
 * sequence that plays particle effects from a pool, at the gate and then over the vehicle.
 */
#include "ui/WinCheer.h"

#include "levelflow/GameState.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace hr {

namespace {

constexpr Vec3 kOverVehicle{0, 2.5f, 0};
constexpr Vec3 kOverGate{0, 1.5f, 0};

}  // namespace

void WinCheer::describe(Fields<WinCheer>& f) { f.add("bursts", &WinCheer::bursts).add("cheers", &WinCheer::cheers); }

void WinCheer::start() { cheered_ = false; }

void WinCheer::frame() {
    if (cheered_ || !state::LevelDone) return;
    cheered_ = true;
    cheer();
}

Sequence WinCheer::cheer() {
    float at = 0;
    for (float next : kBurstsAt) {
        // The table holds times since the win, so only the gap is waited: 0, 1.2, 1.1, then 1
        // second.
        co_await wait(next - at);
        at = next;
        const SceneObject* gate = scene().findWithTag(tags::NewLevel);
        const SceneObject* car = scene().findWithTag(tags::Player);
        if (at == 0 && gate)
            burst(gate->position() + kOverGate);
        else if (car)
            burst(car->position() + kOverVehicle);
    }
}

void WinCheer::burst(Vec3 at) {
    if (bursts.empty()) return;
    // The count wraps round the list, and an empty entry still uses up its turn.
    ParticleEffect* fx = bursts[static_cast<size_t>(cheers) % bursts.size()].get();
    ++cheers;
    if (!fx) return;
    fx->sceneObject().setPosition(at);
    fx->play();
}

}  // namespace hr
