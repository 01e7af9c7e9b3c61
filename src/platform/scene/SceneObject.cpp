#include "platform/scene/SceneObject.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace hr {

namespace {
constexpr uint32_t kNoParent = SceneObject::kNoSlot;
}

// Per object slot: its own placement stamp, its parent's slot, whether it is in its scene's list
// of moved objects, whether it ever had children (so that listing a leaf looks at nothing
// else) and whether a system watches it (so that a leaf nobody watches is not listed).
struct SlotPlacement {
    uint64_t stamp = 0;
    uint32_t parent = kNoParent;
    bool listed = false;
    bool parentOfAny = false;
    bool watched = false;
};

namespace {
uint64_t gPlacementClock = 0;
uint64_t gParentLinks = 0;
std::vector<SlotPlacement> gPlacements;

float safeDiv(float a, float b) { return b != 0 ? a / b : 0.0f; }
}  // namespace

ObjectRef::ObjectRef(const SceneObject* object) : id_(object ? object->id() : SlotId{}) {}

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    id_ = SlotTable<SceneObject>::instance().add(this);
    if (gPlacements.size() <= id_.index) gPlacements.resize(id_.index + 1);
    gPlacements[id_.index] = {++gPlacementClock, kNoParent, false, false, false};
}

SceneObject::~SceneObject() { SlotTable<SceneObject>::instance().remove(id_); }

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : components_) c->updateLive();
    for (SceneObject* child : children_) child->refreshActive(now);
}

void SceneObject::touch() {
    SlotPlacement& p = gPlacements[id_.index];
    p.stamp = ++gPlacementClock;
    if (!p.listed && (p.watched || p.parentOfAny) && scene_->followsPlacements()) listMoved(p);
}

// A listed object's children were listed with it, or since, when they joined it; those that
// nobody watches and that have no children of their own need not be.
void SceneObject::listMoved(SlotPlacement& p) {
    p.listed = true;
    scene_->movedSlots().push_back(id_.index);
    if (p.parentOfAny)
        for (SceneObject* child : children_)
            if (SlotPlacement& c = gPlacements[child->id_.index]; !c.listed && (c.watched || c.parentOfAny))
                child->listMoved(c);
}

void SceneObject::watchSlot(uint32_t slot, bool on) { gPlacements[slot].watched = on; }

void SceneObject::takeMoved(const uint32_t* slots, size_t count) {
    for (size_t i = 0; i < count; ++i) gPlacements[slots[i]].listed = false;
}

void SceneObject::linkParentStamp() {
    ++gParentLinks;
    gPlacements[id_.index].parent = parent_ ? parent_->id_.index : kNoParent;
    if (parent_) gPlacements[parent_->id_.index].parentOfAny = true;
}

void SceneObject::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    touch();
}
void SceneObject::setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    touch();
}
void SceneObject::setLocalScale(Vec3 s) {
    localScale_ = s;
    touch();
}

Vec3 SceneObject::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }
Quat SceneObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
Vec3 SceneObject::lossyScale() const {
    return parent_ ? scaleComponents(parent_->lossyScale(), localScale_) : localScale_;
}

void SceneObject::setPosition(Vec3 world) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world); }

void SceneObject::setRotation(Quat world) {
    setLocalRotation(parent_ ? parent_->rotation().conjugate() * world : world);
}

Vec3 SceneObject::transformPoint(Vec3 local) const {
    return position() + rotation() * scaleComponents(lossyScale(), local);
}

Vec3 SceneObject::inverseTransformPoint(Vec3 world) const {
    Vec3 p = rotation().conjugate() * (world - position());
    Vec3 s = lossyScale();
    return {safeDiv(p.x, s.x), safeDiv(p.y, s.y), safeDiv(p.z, s.z)};
}

uint64_t SceneObject::placementStampAt(uint32_t slot) {
    uint64_t s = 0;
    for (uint32_t i = slot; i != kNoParent; i = gPlacements[i].parent) s = std::max(s, gPlacements[i].stamp);
    return s;
}

uint32_t SceneObject::parentSlotAt(uint32_t slot) { return gPlacements[slot].parent; }

uint64_t SceneObject::parentLinks() { return gParentLinks; }

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    for (SceneObject* p = newParent; p; p = p->parent_)
        assert(p != this && "setParent would make an object its own ancestor");
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    linkParentStamp();
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        localRotation_ = parent_ ? (parent_->rotation().conjugate() * worldRot).normalized() : worldRot;
        localPosition_ = parent_ ? parent_->inverseTransformPoint(worldPos) : worldPos;
    }
    touch();
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

SceneObject* SceneObject::findChild(std::string_view n) const {
    for (SceneObject* c : children_)
        if (c->name_ == n) return c;
    return nullptr;
}

SceneObject* SceneObject::findDescendant(std::string_view path) const {
    const SceneObject* target = this;
    size_t from = 0;
    while (target && from < path.size()) {
        size_t to = std::min(path.find('/', from), path.size());
        target = target->findChild(path.substr(from, to - from));
        from = to + 1;
    }
    return const_cast<SceneObject*>(target);
}

Component& SceneObject::addComponent(std::unique_ptr<Component> c, const ComponentType& type) {
    Component& ref = *c;
    ref.owner_ = this;
    ref.scene_ = scene_;
    ref.type_ = &type;
    ref.id_ = SlotTable<Component>::instance().add(&ref);
    components_.push_back(std::move(c));
    scene_->componentAdded(ref);
    return ref;
}

}  // namespace hr
