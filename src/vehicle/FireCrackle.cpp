#include "vehicle/FireCrackle.h"

#include <algorithm>
#include <cmath>

#include "levelflow/GameSounds.h"
#include "levelflow/GameState.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Services.h"

namespace hr {

FireCrackle::FireCrackle() : id_(Audio::newSourceId()) {}

bool FireCrackle::levelAt(float distance, float& db) {
    if (distance > kReach) return false;
    const float far = std::clamp((distance - kFullNear) / (kReach - kFullNear), 0.0f, 1.0f);
    db = std::round(kFarDb * far);
    return true;
}

void FireCrackle::follow(Component& vehicle) {
    if (wait_-- > 0) return;
    wait_ = kEveryFrames - 1;
    const Vec3 at = vehicle.sceneObject().position();
    // Straight through the objects: a list of the fires would grow on the heap as they spread.
    float nearest = kReach + 1;
    for (const SceneObject* f : vehicle.scene().objects()) {
        if (f->isDestroying() || !f->compareTag(tags::BurningGrass)) continue;
        const Vec3 d = f->position() - at;
        nearest = std::min(nearest, std::sqrt(d.x * d.x + d.z * d.z));
    }
    Audio& audio = *vehicle.services().audio;
    float db = 0;
    if (!levelAt(nearest, db) || (!playing_ && nearest > kStartReach)) {
        nearLooks_ = 0;
        stop(audio);
        return;
    }
    // A vehicle seen once beside a fire may only be on its way to its start, at a level load.
    if (!playing_ && ++nearLooks_ < kStartLooks) return;
    if (!playing_) {
        source_ = vehicle.sceneObject().name();
        audio.startLoop(sounds::Crackle, source_, id_, db);
        playing_ = true;
    } else if (db != db_) {
        audio.setLoopGain(source_, id_, db);
    }
    db_ = db;
}

void FireCrackle::stop(Audio& audio) {
    if (!playing_) return;
    playing_ = false;
    audio.stopLoop(source_, id_);
}

}  // namespace hr
