#include "autoplay/FieldView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "autoplay/ScreenTaps.h"
#include "fieldobjects/PeopleScript.h"
#include "levelflow/GameState.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Widgets.h"

namespace hr {

namespace {

float squared(Vec2 v) { return v.x * v.x + v.y * v.y; }

bool under(const SceneObject* o, const SceneObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

std::optional<Vec2> placeOf(const ObjectRef& ref) {
    const SceneObject* o = ref.get();
    return o ? std::optional<Vec2>(ground(o->position())) : std::nullopt;
}

ObjectRef tagged(const Scene& scene, std::string_view tag) {
    const SceneObject* o = scene.findWithTag(tag);
    return o ? o->ref() : ObjectRef{};
}

constexpr std::array<std::string_view, 4> kZoneTags = {tags::BarnBuy, tags::CollectGoldCoins, tags::House,
                                                       tags::NewLevel};

int countTagged(const SceneObject& o, std::string_view tag) {
    int n = o.compareTag(tag) ? 1 : 0;
    for (const SceneObject* child : o.children()) n += countTagged(*child, tag);
    return n;
}

}  // namespace

void FieldView::gather(const Scene& scene) {
    for (size_t i = 0; i < zones_.size(); ++i) zones_[i] = tagged(scene, kZoneTags[i]);
    holder_ = tagged(scene, tags::GrassHolder);
    patches_.clear();
    labels_.clear();
    signs_.clear();
    people_.clear();
    for (const SceneObject* o : scene.objects()) {
        if (o->compareTag(tags::Grass) || o->compareTag(tags::BurningGrass)) patches_.push_back(o->ref());
        if (const TextLabel* l = o->getComponent<TextLabel>()) labels_.push_back(l);
        if (const WorldText* t = o->getComponent<WorldText>()) signs_.push_back(t);
        if (const PeopleScript* p = o->getComponent<PeopleScript>()) people_.push_back(p);
    }
}

bool FieldView::read(const Scene& scene) {
    const SceneObject* car = scene.findWithTag(tags::Player);
    if (!car) return false;
    if (!(car->ref() == vehicle)) gather(scene);
    vehicle = car->ref();
    vehicleAt = ground(car->position());
    barn = placeOf(zones_[0]);
    sale = placeOf(zones_[1]);
    house = placeOf(zones_[2]);
    gate = placeOf(zones_[3]);

    // The number written nearest the gate's zone: the price its sign shows.
    price.reset();
    float nearest = std::numeric_limits<float>::max();
    for (const ComponentRef<WorldText>& ref : signs_) {
        const WorldText* t = ref.get();
        const std::optional<int> n = t && gate ? wholeNumber(t->text) : std::nullopt;
        if (!n || !t->sceneObject().activeInHierarchy()) continue;
        const float d = squared(ground(t->sceneObject().position()) - *gate);
        if (d < nearest) nearest = d, price = n;
    }

    grass.clear();
    fire.clear();
    for (const ObjectRef& ref : patches_) {
        const SceneObject* o = ref.get();
        if (!o || o->isDestroying()) continue;
        if (o->compareTag(tags::Grass)) grass.push_back({ref, ground(o->position())});
        if (o->compareTag(tags::BurningGrass)) fire.push_back(ground(o->position()));
    }
    // Loaded pieces ride on the trailer; the ones lying about are still the field's.
    hay.clear();
    if (const SceneObject* holder = holder_.get())
        for (const SceneObject* o : holder->children())
            if (o->compareTag(tags::RedHay) && o->activeInHierarchy() && !o->isDestroying())
                hay.push_back({o->ref(), ground(o->position())});
    passengers = countTagged(*car, tags::PickedPeople);

    villagers.clear();
    for (const ComponentRef<PeopleScript>& ref : people_) {
        const PeopleScript* p = ref.get();
        if (!p) continue;
        const SceneObject& o = p->sceneObject();
        if (o.activeInHierarchy() && !o.isDestroying() && !under(&o, car))
            villagers.push_back({o.ref(), ground(o.position())});
    }
    full = false;
    for (const ComponentRef<TextLabel>& ref : labels_)
        if (const TextLabel* l = ref.get(); l && l->text == "Full" && l->sceneObject().activeInHierarchy()) full = true;
    return true;
}

float FieldView::fireDistance(Vec2 at) const {
    float best = std::numeric_limits<float>::max();
    for (Vec2 f : fire) best = std::min(best, squared(f - at));
    return std::sqrt(best);
}

}  // namespace hr
