/*
 * Folds the running game into one 64-bit FNV-1a value, from the clock and the random generator
 * through the scene's objects to the store and the static flags. The pieces go into the same
 * running hash one after another, so the order of the calls is part of the result: moving, adding
 * or dropping one changes the hash of an unchanged game.
 */
#include "app/StateHash.h"

#include <cstdio>
#include <cstring>

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Fnv1a.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StaticFlags.h"
#include "platform/scene/Fields.h"
#include "platform/store/Store.h"

namespace hr {

namespace {

class Hasher : public Fnv1a {
public:
    void vec(Vec3 v) {
        value(v.x);
        value(v.y);
        value(v.z);
    }
};

// The parent goes in by name, or as an empty text for a root object, so two parents of the same
// name look alike here.
void hashObject(Hasher& h, const SceneObject& o) {
    h.text(o.name());
    h.text(o.tag());
    h.value(o.activeSelf());
    h.text(o.parent() ? o.parent()->name() : std::string());
    h.vec(o.localPosition());
    const Quat q = o.localRotation();
    h.value(q.x);
    h.value(q.y);
    h.value(q.z);
    h.value(q.w);
    h.vec(o.localScale());
    for (const auto& c : o.components()) {
        h.text(c->type().name);
        h.value(c->enabled());
        for (const FieldInfo& f : c->type().fields) {
            h.text(f.name);
            // With replace, invalid UTF-8 in a field becomes U+FFFD; the default handler would
            // throw.
            h.text(f.get(*c).dump(-1, ' ', false, Json::error_handler_t::replace));
        }
    }
}

}  // namespace

uint64_t stateHash(Engine& engine) {
    Hasher h;
    const Services& sv = engine.services();
    h.value(sv.time.frameCount);
    h.value(sv.time.time);
    h.value(sv.time.unscaledTime);
    h.value(sv.time.timeScale);
    // A copy draws the generator's next numbers without moving the game's own.
    Random next = sv.random;
    h.value(next.nextU32());
    h.value(next.nextU32());
    h.value(sv.scenes.activeIndex());
    if (Scene* s = engine.scene()) {
        // Comes before the objects are walked, so that they are hashed as this call leaves them.
        if (auto* animation = s->findSystem<AnimationSystem>()) animation->poseHeldBack();
        h.text(s->name());
        // The count takes in objects being destroyed, which the loop below skips.
        h.value(s->objects().size());
        for (const SceneObject* o : s->objects())
            if (!o->isDestroying()) hashObject(h, *o);
        h.value(s->sequences().waiting());
    }
    h.value(engine.tweens().running());
    if (sv.store)
        for (const auto& [key, value] : sv.store->all()) {
            h.text(key);
            h.value(value);
        }
    for (const auto& flag : StaticFlags::all()) {
        h.text(flag.name);
        h.text(flag.read().dump());
    }
    return h.result();
}

std::string stateHashText(Engine& engine) {
    // 16 digits and the closing zero; short values are padded, so 0xabc reads 0000000000000abc.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(stateHash(engine)));
    return text;
}

}  // namespace hr
