#include "autoplay/FieldView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "autoplay/ScreenTaps.h"
#include "fieldobjects/PeopleScript.h"
#include "levelflow/GameState.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace hr {

namespace {

float squared(Vec2 v) { return v.x * v.x + v.y * v.y; }

bool under(const SceneObject* o, const SceneObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

std::optional<Vec2> zone(const Scene& scene, std::string_view tag) {
    const SceneObject* z = scene.findWithTag(tag);
    return z ? std::optional<Vec2>(ground(z->position())) : std::nullopt;
}

// The number written nearest the gate's zone: the price its sign shows.
std::optional<int> priceNear(const Scene& scene, Vec2 gate) {
    std::vector<WorldText*> texts;
    scene.findObjectsOfType(texts);
    std::optional<int> price;
    float best = std::numeric_limits<float>::max();
    for (const WorldText* t : texts) {
        const std::optional<int> n = wholeNumber(t->text);
        const float d = (ground(t->sceneObject().position()) - gate).length();
        if (n && t->sceneObject().activeInHierarchy() && d < best) best = d, price = n;
    }
    return price;
}

}  // namespace

bool FieldView::read(const Scene& scene) {
    const SceneObject* car = scene.findWithTag(tags::Player);
    if (!car) return false;
    vehicle = car->ref();
    vehicleAt = ground(car->position());
    barn = zone(scene, tags::BarnBuy);
    sale = zone(scene, tags::CollectGoldCoins);
    house = zone(scene, tags::House);
    gate = zone(scene, tags::NewLevel);
    price = gate ? priceNear(scene, *gate) : std::nullopt;

    std::vector<SceneObject*> found;
    auto collect = [&](std::string_view tag, auto&& keep) {
        found.clear();
        scene.findAllWithTag(tag, found);
        for (SceneObject* o : found)
            if (o->activeInHierarchy() && !o->isDestroying()) keep(*o);
    };
    grass.clear();
    collect(tags::Grass, [&](SceneObject& o) { grass.push_back({o.ref(), ground(o.position())}); });
    // Loaded pieces ride on the trailer; the ones lying about are still the field's.
    hay.clear();
    const SceneObject* holder = scene.findWithTag(tags::GrassHolder);
    collect(tags::RedHay, [&](SceneObject& o) {
        if (o.parent() == holder) hay.push_back({o.ref(), ground(o.position())});
    });
    fire.clear();
    collect(tags::BurningGrass, [&](SceneObject& o) { fire.push_back(ground(o.position())); });
    passengers = 0;
    collect(tags::PickedPeople, [&](SceneObject& o) { passengers += under(&o, car) ? 1 : 0; });

    villagers.clear();
    std::vector<PeopleScript*> people;
    scene.findObjectsOfType(people);
    for (PeopleScript* p : people) {
        const SceneObject& o = p->sceneObject();
        if (o.activeInHierarchy() && !o.isDestroying() && !under(&o, car))
            villagers.push_back({o.ref(), ground(o.position())});
    }
    full = labelShown(scene, "Full");
    return true;
}

float FieldView::fireDistance(Vec2 at) const {
    float best = std::numeric_limits<float>::max();
    for (Vec2 f : fire) best = std::min(best, squared(f - at));
    return std::sqrt(best);
}

}  // namespace hr
