/*
 * Turns the scene into the plain lists and flags that the autoplayer decides on: where things lie
 * on the ground, what burns, what blocks the way, the gate's price and what the vehicle carries.
 * read() does this anew at each call, but searches the whole scene through gather() only when the
 * vehicle is a different object from last time; otherwise it goes through the references kept from
 * that search. Patches and boxes also keep their last computed place, renewed when their stamp
 * changes. The burning patches are sorted into a grid at each read, and fireDistance() answers
 * from that grid, so it must follow a read.
 */
#include "autoplay/FieldView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "autoplay/ScreenTaps.h"
#include "fieldobjects/PeopleScript.h"
#include "levelflow/GameState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Widgets.h"
#include "ui/ScreenNames.h"

namespace hr {

namespace {

float squared(Vec2 v) { return v.x * v.x + v.y * v.y; }

// An object counts as under itself, so the vehicle's own box is caught as well as its children's.
bool under(const SceneObject* o, const SceneObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// An empty result makes Autoplayer::think pass over the goal that needs this zone.
std::optional<Vec2> placeOf(const ObjectRef& ref) {
    const SceneObject* o = ref.get();
    return o ? std::optional<Vec2>(ground(o->position())) : std::nullopt;
}

ObjectRef tagged(const Scene& scene, std::string_view tag) {
    const SceneObject* o = scene.findWithTag(tag);
    return o ? o->ref() : ObjectRef{};
}

// The order is fixed: read() takes barn, sale, house and gate from zones_ by index.
constexpr std::array<std::string_view, 4> kZoneTags = {tags::BarnBuy, tags::CollectGoldCoins, tags::House,
                                                       tags::NewLevel};

int countTagged(const SceneObject& o, std::string_view tag) {
    int n = o.compareTag(tag) ? 1 : 0;
    for (const SceneObject* child : o.children()) n += countTagged(*child, tag);
    return n;
}

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// The outline of a solid box that stands where the vehicle drives (not under the ground, not
// above the vehicle's roof); nullopt for any other.
bool solidNow(const BoxCollider& box) {
    return box.isActiveAndEnabled() && !box.isTrigger() && box.sceneObject().activeInHierarchy();
}

std::optional<Footprint> footprintOf(const BoxCollider& box) {
    const SceneObject& o = box.sceneObject();
    const Vec3 c = box.center(), s = box.size() * 0.5f;
    // Either end may be the higher one if the object is turned over, hence the min and max below.
    const float low = o.transformPoint(c - Vec3{0, s.y, 0}).y, high = o.transformPoint(c + Vec3{0, s.y, 0}).y;
    if (std::max(low, high) < 0.1f || std::min(low, high) > 1.2f) return std::nullopt;
    const Vec2 mid = ground(o.transformPoint(c));
    // Half sides are measured after the transform, so rotation and scale are included. An
    // unturned, unscaled box of size 2 by 4 on the ground gives half sides of 1 and 2.
    const Vec2 alongX = ground(o.transformPoint(c + Vec3{s.x, 0, 0})) - mid;
    const Vec2 alongZ = ground(o.transformPoint(c + Vec3{0, 0, s.z})) - mid;
    const float a = alongX.length(), b = alongZ.length();
    // Both lengths are divisors in the next line; a box with no extent on the ground along one
    // side has no outline.
    if (a < 1e-4f || b < 1e-4f) return std::nullopt;
    return Footprint{mid, alongX * (1 / a), alongZ * (1 / b), {a, b}};
}

}  // namespace

// Since u and v have unit length, the dot products are distances along the box's own sides. With a
// half side of 1 and a margin of 1.1, a point 2 out along u is inside and one 2.5 out is not.
bool Footprint::contains(Vec2 p, float margin) const {
    const Vec2 d = p - centre;
    return std::abs(dot(d, u)) < half.x + margin && std::abs(dot(d, v)) < half.y + margin;
}

void FieldView::gather(const Scene& scene) {
    for (size_t i = 0; i < zones_.size(); ++i) zones_[i] = tagged(scene, kZoneTags[i]);
    holder_ = tagged(scene, tags::GrassHolder);
    patches_.clear();
    labels_.clear();
    signs_.clear();
    people_.clear();
    boxes_.clear();
    sticks_.clear();
    const SceneObject* car = scene.findWithTag(tags::Player);
    for (const SceneObject* o : scene.objects()) {
        // The vehicle's own boxes are left out, or it would always stand inside something solid.
        if (const BoxCollider* b = o->getComponent<BoxCollider>(); b && !under(o, car)) boxes_.emplace_back().ref = b;
        if (o->compareTag(tags::Grass) || o->compareTag(tags::BurningGrass)) patches_.push_back({o->ref()});
        if (const TextLabel* l = o->getComponent<TextLabel>()) labels_.push_back(l);
        if (const WorldText* t = o->getComponent<WorldText>()) signs_.push_back(t);
        if (const PeopleScript* p = o->getComponent<PeopleScript>()) people_.push_back(p);
        if (const Joystick* j = o->getComponent<Joystick>()) sticks_.push_back(j);
    }
}

bool FieldView::read(const Scene& scene) {
    const SceneObject* car = scene.findWithTag(tags::Player);
    if (!car) return false;
    // Compare before the next line overwrites the old reference. Autoplayer::think clears it when
    // a read fails, which forces a new search later.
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
        // Without a gate no number is parsed, so the distance below never reads an empty gate.
        const std::optional<int> n = t && gate ? wholeNumber(t->text) : std::nullopt;
        if (!n || !t->sceneObject().activeInHierarchy()) continue;
        const float d = squared(ground(t->sceneObject().position()) - *gate);
        if (d < nearest) nearest = d, price = n;
    }

    solid.clear();
    for (Box& box : boxes_) {
        const BoxCollider* b = box.ref.get();
        if (!b || !solidNow(*b)) continue;
        const uint64_t stamp = b->sceneObject().placementStamp();
        // The stamp belongs to the object, not the box, so centre and size are compared
        // separately. A box without an outline is remembered as such too.
        if (stamp != box.stamp || !(b->center() == box.center) || !(b->size() == box.size)) {
            box = {box.ref, stamp, b->center(), b->size(), footprintOf(*b)};
        }
        if (box.outline) solid.push_back(*box.outline);
    }

    grass.clear();
    fire.clear();
    for (Patch& patch : patches_) {
        const SceneObject* o = patch.ref.get();
        if (!o || o->isDestroying()) continue;
        // The tag is read every time, because a patch gathered as grass may be burning by now, or
        // be neither.
        const bool green = o->compareTag(tags::Grass);
        if (!green && !o->compareTag(tags::BurningGrass)) continue;
        if (const uint64_t stamp = o->placementStamp(); stamp != patch.stamp) {
            patch.stamp = stamp;
            patch.at = ground(o->position());
        }
        if (green)
            grass.push_back({patch.ref, patch.at});
        else
            fire.push_back(patch.at);
    }
    // The grid holds indices into `fire`, so it is built once the list is complete.
    sortFire();
    // Loaded pieces ride on the trailer; the ones lying about are still the field's.
    hay.clear();
    // Pieces are looked up under the holder at each read, so those added since the last gather are
    // found.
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
        // A villager under the vehicle is already aboard and not one to fetch.
        if (o.activeInHierarchy() && !o.isDestroying() && !under(&o, car))
            villagers.push_back({o.ref(), ground(o.position())});
    }
    // Off in the intro, during a pickup and once the level has ended.
    stickOn = false;
    for (const ComponentRef<Joystick>& ref : sticks_)
        if (const Joystick* j = ref.get()) stickOn = stickOn || j->isActiveAndEnabled();
    full = false;
    for (const ComponentRef<TextLabel>& ref : labels_)
        if (const TextLabel* l = ref.get(); l && l->text == screens::kFull && l->sceneObject().activeInHierarchy())
            full = true;
    return true;
}

// Sorts patches into cells one unit wide, each a chain of indices ending at -1. Patches at (2, 3),
// (2.5, 3.4) and (4.2, 3) give a grid of 3 by 1: the first two share cell 0, as 1 then 0, and the
// third is in cell 2.
void FieldView::sortFire() {
    fireHead_.clear();
    fireNext_.assign(fire.size(), -1);
    if (fire.empty()) return;
    Vec2 low = fire[0], high = fire[0];
    for (Vec2 f : fire) {
        low = {std::min(low.x, f.x), std::min(low.y, f.y)};
        high = {std::max(high.x, f.x), std::max(high.y, f.y)};
    }
    fireLow_ = low;
    fireW_ = static_cast<int>(high.x - low.x) + 1;
    fireH_ = static_cast<int>(high.y - low.y) + 1;
    fireHead_.assign(static_cast<size_t>(fireW_) * fireH_, -1);
    for (size_t i = 0; i < fire.size(); ++i) {
        const int cell = static_cast<int>(fire[i].y - low.y) * fireW_ + static_cast<int>(fire[i].x - low.x);
        fireNext_[i] = fireHead_[cell];
        fireHead_[cell] = static_cast<int>(i);
    }
}

// The result is capped at `within`, which also stands for no fire that near.
float FieldView::fireDistance(Vec2 at, float within) const {
    // This must come first: without fire, sortFire leaves the old width and height beside an
    // emptied fireHead_.
    if (fire.empty()) return within;
    // Rounded up so no patch in range is missed: a `within` of 3.1 looks 4 cells each way.
    const int r = static_cast<int>(std::ceil(within));
    // The point may lie left of or below the grid, where a plain cast would round -0.5 to cell 0
    // instead of -1.
    const int cx = static_cast<int>(std::floor(at.x - fireLow_.x)),
              cy = static_cast<int>(std::floor(at.y - fireLow_.y));
    float best = within * within;
    for (int y = std::max(0, cy - r); y <= std::min(fireH_ - 1, cy + r); ++y)
        for (int x = std::max(0, cx - r); x <= std::min(fireW_ - 1, cx + r); ++x)
            for (int i = fireHead_[y * fireW_ + x]; i >= 0; i = fireNext_[i])
                best = std::min(best, squared(fire[i] - at));
    return std::sqrt(best);
}

}  // namespace hr
