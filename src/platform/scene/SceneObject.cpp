/*
 * Keeps an object's place in the tree, its local placement, its activity and its components. World
 * values are worked out on demand by going up through the parents. A move stamps only the object's
 * own slot from a rising clock, and placementStampAt takes the highest stamp up the chain, so a
 * move of an ancestor shows in everything below it. If the scene follows placements, a move also
 * lists the watched slots it affects, each once until takeMoved clears its mark.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace hr {

// Beside the code that stamps them.
constinit Placements HandleTables::first_{};
constinit std::array<Placements, kMaxLiveTables> HandleTables::others_{};

namespace {
constexpr uint32_t kNoParent = SceneObject::kNoSlot;
static_assert(kNoParent == SlotPlacement::kNoParent);

// A scale of zero has no inverse; the result is 0 on that axis instead of infinity.
float safeDiv(float a, float b) { return b != 0 ? a / b : 0.0f; }
}  // namespace

ObjectRef::ObjectRef(const SceneObject* object) : id_(object ? object->id() : SlotId{}) {}

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    HandleTables& tables = scene.services().handles;
    // The index of this id is also the object's slot in Placements, where its stamp and parent
    // link are.
    id_ = tables.objects.add(this);
    tables.place(id_.index);
}

SceneObject::~SceneObject() { scene_->services().handles.objects.remove(id_); }

// By the tag in the object's own id: no hop through the scene on the way.
inline Placements& SceneObject::placements() const { return HandleTables::placementsOf(id_); }

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    // A root counts as having an active parent.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Stops where nothing changes: below a child that is itself switched off, the parent's change
    // makes no difference.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : components_) c->updateLive();
    for (SceneObject* child : children_) child->refreshActive(now);
}

void SceneObject::touch() {
    Placements& all = placements();
    SlotPlacement& p = all.slots[id_.index];
    // The clock is raised first, so this stamp is above every earlier one in the same table. An
    // object with children is listed even if unwatched, since something below it may be watched.
    p.stamp = ++all.clock;
    if (!p.listed && (p.watched || p.parentOfAny) && scene_->followsPlacements()) listMoved(p);
}

// A listed object's children were listed with it, or since, when they joined it; those that
// nobody watches and that have no children of their own need not be.
void SceneObject::listMoved(SlotPlacement& p) {
    p.listed = true;
    scene_->movedSlots().push_back(id_.index);
    if (p.parentOfAny)
        for (SceneObject* child : children_)
            if (SlotPlacement& c = placements().slots[child->id_.index]; !c.listed && (c.watched || c.parentOfAny))
                child->listMoved(c);
}

void SceneObject::watchSlot(Placements& placements, uint32_t slot, bool on) { placements.slots[slot].watched = on; }

void SceneObject::takeMoved(Placements& placements, const uint32_t* slots, size_t count) {
    // Until this is cleared, a further move of the slot is not listed again.
    for (size_t i = 0; i < count; ++i) placements.slots[slots[i]].listed = false;
}

// Call it after parent_ is set: it copies the link into the slots, which is what placementStampAt
// follows without touching the objects. parentOfAny is only ever set here, so it stays up when the
// children leave.
void SceneObject::linkParentStamp() {
    Placements& p = placements();
    ++p.parentLinks;
    p.slots[id_.index].parent = parent_ ? parent_->id_.index : kNoParent;
    if (parent_) p.slots[parent_->id_.index].parentOfAny = true;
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

// Goes up to the root at each call, as nothing in world space is stored.
Vec3 SceneObject::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }
Quat SceneObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
// Multiplied axis by axis, without regard to rotations between the levels.
Vec3 SceneObject::lossyScale() const {
    return parent_ ? scaleComponents(parent_->lossyScale(), localScale_) : localScale_;
}

void SceneObject::setPosition(Vec3 world) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world); }

void SceneObject::setRotation(Quat world) {
    // For a unit quaternion the conjugate is the inverse, so this takes the parent's rotation off.
    setLocalRotation(parent_ ? parent_->rotation().conjugate() * world : world);
}

Vec3 SceneObject::transformPoint(Vec3 local) const {
    return position() + rotation() * scaleComponents(lossyScale(), local);
}

// Undoes transformPoint in reverse order: position, rotation, then scale. With position x 10, no
// rotation and scale 2, world x 14 gives (14 - 10) / 2 = 2.
Vec3 SceneObject::inverseTransformPoint(Vec3 world) const {
    Vec3 p = rotation().conjugate() * (world - position());
    Vec3 s = lossyScale();
    return {safeDiv(p.x, s.x), safeDiv(p.y, s.y), safeDiv(p.z, s.z)};
}

uint64_t SceneObject::placementStamp() const { return placementStampAt(placements(), id_.index); }

uint64_t SceneObject::placementStampAt(const Placements& placements, uint32_t slot) {
    const SlotPlacement* all = placements.slots;
    uint64_t s = 0;
    // Stamps of 5 on the object, 9 on its parent and 3 on the root give 9.
    for (uint32_t i = slot; i != kNoParent; i = all[i].parent) s = std::max(s, all[i].stamp);
    return s;
}

uint32_t SceneObject::parentSlotAt(const Placements& placements, uint32_t slot) {
    return placements.slots[slot].parent;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // A loop in the parents would make every walk up the tree endless.
    for (SceneObject* p = newParent; p; p = p->parent_)
        assert(p != this && "setParent would make an object its own ancestor");
    // Read before the link changes, since they are worked out through the old parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    linkParentStamp();
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        // Works out the local values that give the same world placement under the new parent.
        // Without keepWorld the local values stay, and the object moves with its new parent.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        localRotation_ = parent_ ? (parent_->rotation().conjugate() * worldRot).normalized() : worldRot;
        localPosition_ = parent_ ? parent_->inverseTransformPoint(worldPos) : worldPos;
    }
    // Needed even if the world placement is kept: leaving a parent stamped 9 for one stamped 3
    // would otherwise lower the result of placementStamp. The new stamp is above both.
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
        // Without a further slash, find gives npos and min cuts it to the end. For "a/b" the parts
        // are 0 to 1 and 2 to 3; an empty path returns the object itself.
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
    ref.id_ = scene_->services().handles.components.add(&ref);
    components_.push_back(std::move(c));
    // Comes last, as it may run the load hook at once, which needs the owner, scene, type and id
    // set and the component in the list.
    scene_->componentAdded(ref);
    return ref;
}

}  // namespace hr
