/*
 * Keeps an object's place in the tree: its local placement, its active state and its components.
 * World values are not stored; they are worked out on request by walking up the parents. Changes
 * of placement take a fresh stamp from one shared clock, and placementStamp gives the newest on
 * the path to the root, so a caller can tell whether a world placement may have changed. Active
 * state goes the other way, pushed down from parent to children.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace hr {

namespace {
// Shared by all objects, so a later change always has a higher stamp than an earlier one,
// whichever object it was made on.
uint64_t gPlacementClock = 0;

float safeDiv(float a, float b) { return b != 0 ? a / b : 0.0f; }
}  // namespace

ObjectRef::ObjectRef(const GameObject* object) : id_(object ? object->id() : SlotId{}) {}

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    id_ = SlotTable<GameObject>::instance().add(this);
    stamp_ = ++gPlacementClock;
}

// Freeing the slot raises its generation, which makes the remaining handles to this object read as
// empty.
GameObject::~GameObject() { SlotTable<GameObject>::instance().remove(id_); }

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Stops where the combined state stays the same, because children depend on this object only
// through that state. Under an inactive parent, switching activeSelf_ on changes nothing below.
void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : components_) c->updateLive();
    for (GameObject* child : children_) child->refreshActive(now);
}

void GameObject::touch() { stamp_ = ++gPlacementClock; }

void GameObject::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    touch();
}
void GameObject::setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    touch();
}
void GameObject::setLocalScale(Vec3 s) {
    localScale_ = s;
    touch();
}

Vec3 GameObject::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }
Quat GameObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
Vec3 GameObject::lossyScale() const {
    return parent_ ? scaleComponents(parent_->lossyScale(), localScale_) : localScale_;
}

void GameObject::setPosition(Vec3 world) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

void GameObject::setRotation(Quat world) {
    // For a unit quaternion the conjugate is the inverse, which is why setLocalRotation
    // normalizes.
    setLocalRotation(parent_ ? parent_->rotation().conjugate() * world : world);
}

Vec3 GameObject::transformPoint(Vec3 local) const {
    return position() + rotation() * scaleComponents(lossyScale(), local);
}

// Undoes transformPoint in reverse order: move, rotate, then divide by the scale. An axis of scale
// 0 cannot be undone and gives 0: a rotated offset of (4, 3, 5) with scale (2, 0, 1) becomes (2,
// 0, 5).
Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
    Vec3 p = rotation().conjugate() * (world - position());
    Vec3 s = lossyScale();
    return {safeDiv(p.x, s.x), safeDiv(p.y, s.y), safeDiv(p.z, s.z)};
}

uint64_t GameObject::placementStamp() const {
    uint64_t s = stamp_;
    // Moving a parent does not stamp its children, so the ancestors have to be asked: an own stamp
    // of 5 under a parent stamped 9 gives 9.
    for (const GameObject* o = parent_; o; o = o->parent_) s = std::max(s, o->stamp_);
    return s;
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        assert(p != this && "setParent would make an object its own ancestor");
    // Taken before the relinking, since these values depend on the old parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        // Turns the old world values into local ones under the new parent: world scale 6 under a
        // parent of scale 2 becomes local scale 3.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        localRotation_ = parent_ ? (parent_->rotation().conjugate() * worldRot).normalized() : worldRot;
        localPosition_ = parent_ ? parent_->inverseTransformPoint(worldPos) : worldPos;
    }
    // Needed without keepWorld too: the local values stay, but the world placement follows the new
    // parent.
    touch();
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::findChild(std::string_view n) const {
    for (GameObject* c : children_)
        if (c->name_ == n) return c;
    return nullptr;
}

Component& GameObject::addComponent(std::unique_ptr<Component> c, const ComponentType& type) {
    Component& ref = *c;
    // Owner, type and id must be set, and the component listed, before the scene is told, because
    // componentAdded may run its hooks at once.
    ref.owner_ = this;
    ref.type_ = &type;
    ref.id_ = SlotTable<Component>::instance().add(&ref);
    components_.push_back(std::move(c));
    scene_->componentAdded(ref);
    return ref;
}

}  // namespace hr
