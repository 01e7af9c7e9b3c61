// A scene object: name, tag, activation, placement in the hierarchy and its components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Recycler.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace hr {

class Scene;

class SceneObject : public RecycledNew {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Scene& scene() const { return *scene_; }
    SlotId id() const { return id_; }
    ObjectRef ref() const { return ObjectRef(id_); }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string_view t) { tag_ = t; }
    bool compareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);
    // Templates are kept for copying; they get no hooks and are not found by the finds.
    bool isTemplate() const { return template_; }
    bool isDestroying() const { return destroying_; }

    // Placement. Local values are relative to the parent; world values are in the scene.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return localRotation_.toEuler(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().toEuler(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    // Bumped by every change of this object's or an ancestor's placement, so that systems can
    // skip objects that did not move.
    uint64_t placementStamp() const;
    // The same by the object's slot index in its engine's placements (HandleTables): the stamps
    // live in one packed table, so a system that checks many objects a step reads no object.
    static uint64_t placementStampAt(const Placements& placements, uint32_t slot);
    // The slot of the parent of the object in this slot, or kNoSlot.
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    static uint32_t parentSlotAt(const Placements& placements, uint32_t slot);
    // Counts every time an object is given a parent or changes it.
    static uint64_t parentLinks(const Placements& placements) { return placements.parentLinks; }
    // Lets the objects of these slots be listed again in Scene::movedSlots when they next move.
    static void takeMoved(Placements& placements, const uint32_t* slots, size_t count);
    // Whether a system follows the object in this slot through Scene::movedSlots. An object
    // lists itself there only if one does, or if it has had children (which may be watched).
    static void watchSlot(Placements& placements, uint32_t slot, bool on);

    SceneObject* parent() const { return parent_; }
    // keepWorld keeps the world placement; otherwise the local values stay as they are.
    void setParent(SceneObject* newParent, bool keepWorld = true);
    using Children = std::vector<SceneObject*, Recycled<SceneObject*>>;
    using Components = std::vector<std::unique_ptr<Component>, Recycled<std::unique_ptr<Component>>>;
    const Children& children() const { return children_; }
    SceneObject* findChild(std::string_view name) const;
    // Down the hierarchy by child names joined by '/'; "" is this object itself.
    SceneObject* findDescendant(std::string_view path) const;

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    Component& addComponent(std::unique_ptr<Component> c, const ComponentType& type);
    template <class T>
    T* getComponent() const;
    template <class T>
    void getComponents(std::vector<T*>& out) const;
    template <class T>
    T* getComponentInChildren() const;
    template <class T>
    T* getComponentInParent() const;
    const Components& components() const { return components_; }

private:
    friend class Scene;
    friend class Component;
    void refreshActive(bool parentActive);
    Placements& placements() const;
    void touch();
    void listMoved(SlotPlacement& p);
    void linkParentStamp();

    // What a tween or a placement reads and writes comes first, close together.
    Scene* scene_;
    SlotId id_;
    SceneObject* parent_ = nullptr;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool template_ = false;
    bool destroying_ = false;
    uint64_t order_ = 0;  // its key in Scene::objects
    Children children_;
    Components components_;
};

template <class T>
const ComponentType& componentType();

template <class T, class... Args>
T& SceneObject::addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    addComponent(std::move(c), componentType<T>());
    return ref;
}

// A component's type is that of its class, so a final class is found by the type's address
// alone: no cast, which compares type names, per component of every object looked at.
template <class T>
T* componentAs(Component* c) {
    if constexpr (std::is_final_v<T>)
        return &c->type() == &componentType<std::remove_cv_t<T>>() ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = componentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
void SceneObject::getComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (auto* t = componentAs<T>(c.get())) out.push_back(t);
}

template <class T>
T* SceneObject::getComponentInChildren() const {
    if (T* t = getComponent<T>()) return t;
    for (SceneObject* child : children_)
        if (T* t = child->getComponentInChildren<T>()) return t;
    return nullptr;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace hr

// Component type descriptors (componentType<T>) complete the templates above.
#include "platform/scene/Fields.h"
