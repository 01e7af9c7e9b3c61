// A scene owns its objects, calls their behaviours' hooks, runs their timed sequences and holds
// the per-scene systems (physics, navigation).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Recycler.h"
#include "platform/scene/Component.h"
#include "platform/scene/OrderedList.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneSystem.h"
#include "platform/scene/Sequence.h"
#include "platform/scene/Services.h"
#include "platform/scene/StepBlend.h"

namespace hr {

class Scene {
public:
    explicit Scene(Services& services, int index = 0, std::string name = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Services& services() const { return services_; }
    int index() const { return index_; }
    const std::string& name() const { return name_; }
    // True while the scene is being torn down: components' onDestroy must not call hooks.
    bool unloading() const { return unloading_; }

    // Objects.
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    SceneObject& createTemplate(std::string name);
    // Copies an object (usually a template) with its children and components. References
    // between objects inside the copied tree point into the copy.
    SceneObject& instantiate(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // Destruction takes effect at the end of the frame in which the delay (scaled time) ends.
    void destroy(SceneObject& object, float delay = 0);
    void destroy(Component& component, float delay = 0);

    // Finds skip templates. The tag find returns the first object made with that tag.
    SceneObject* findWithTag(std::string_view tag) const;
    void findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
    size_t countWithTag(std::string_view tag) const;
    SceneObject* find(std::string_view name) const;
    SceneObject* findTemplate(std::string_view name) const;
    template <class T>
    T* findObjectOfType() const;
    // The first component (in object creation order) whose type is named `typeName`.
    Component* findComponentOfType(std::string_view typeName) const;
    template <class T>
    void findObjectsOfType(std::vector<T*>& out) const;
    // Live objects in creation order.
    const OrderedList<SceneObject>& objects() const { return objects_; }

    // Per-scene systems, made on first use.
    template <class T>
    T& system();
    template <class T>
    T* findSystem() const;
    SequenceScheduler& sequences() { return sequences_; }
    // Where the picture shows what the physics moves (StepBlend.h).
    StepBlend& stepBlend() { return stepBlend_; }
    const StepBlend& stepBlend() const { return stepBlend_; }

    // Frame phases, called by the engine in frame order.
    // Scene files are built with hooks held back; finishLoading runs every load hook.
    void beginLoading() { loading_ = true; }
    void finishLoading();
    void runPendingStarts();
    void systemsSceneStarted();
    void dispatchPhysicsStep();
    void systemsFixedStep(float dt);
    void dispatchFrame();
    void systemsFrame(float dt);
    void resumeSequences();
    void dispatchLateFrame();
    void processDestructions();

    // The slots of watched objects (SceneObject::watchSlot) whose placement changed (moved,
    // turned, scaled, re-parented, or an ancestor did) since the physics last took them, each
    // once, with those of moved objects that have had children. Kept only once a system asks,
    // so a scene without physics pays nothing; what rests, or nobody watches, is never listed.
    void followPlacements() { followsPlacements_ = true; }
    bool followsPlacements() const { return followsPlacements_; }
    RecycledVector<uint32_t>& movedSlots() { return movedSlots_; }

    // Engine-internal: the object and component bookkeeping.
    void componentAdded(Component& c);
    void behaviourLiveChanged(Behaviour& b);
    void sleepFrames(Behaviour& b, const bool& flag);

private:
    void attach(Component& c);
    void flushDeferred();
    using CopiedIds = RecycledVector<std::pair<SlotId, SlotId>>;
    SceneObject& copyTree(const SceneObject& src, SceneObject* parent, CopiedIds& objects, CopiedIds& components);
    void addObject(SceneObject& o);
    void markDoomed(SceneObject& object);
    void destroyComponentNow(Component& c);
    void forget(Behaviour& b);
    void squeezeLists();
    bool anyRaised() const;
    size_t wakeRaised();

    // First, so that it closes last: every block the scene made is back by then.
    ScenePool pool_;
    Services& services_;
    int index_;
    std::string name_;
    bool loading_ = false;
    bool unloading_ = false;
    bool followsPlacements_ = false;
    RecycledVector<uint32_t> movedSlots_;

    OrderedList<SceneObject> objects_;  // by SceneObject::order_
    uint64_t objectOrders_ = 0;
    std::vector<SceneObject*> templates_;
    std::vector<Behaviour*> pendingLoad_;
    RecycledVector<Behaviour*> pendingStart_;
    RecycledVector<Behaviour*> startsNow_;
    bool pendingDied_ = false;
    // What steady play fills and empties all the time keeps its room in recycled blocks.
    RecycledVector<Component*> deferred_;  // components of a tree being built
    std::vector<RecycledVector<Component*>> spareBatches_;
    CopiedIds copiedObjects_, copiedComponents_;  // old id, new id
    int deferDepth_ = 0;
    RecycledVector<SceneObject*> graveyard_;
    // Each by Behaviour::order_, in start order; sleepers are blanked out of the frame list.
    OrderedList<Behaviour> physicsList_, frameList_, lateList_;
    uint64_t hookOrders_ = 0;
    size_t framePlace_ = OrderedList<Behaviour>::npos;  // of the frame hook running
    struct Sleepers {
        const bool* flag;
        std::vector<Behaviour*> behaviours;  // in no order: each knows its place
    };
    std::vector<Sleepers> sleepers_;
    RecycledVector<OrderedList<Behaviour>::Entry> waking_;

    struct Doomed {
        double due;
        ObjectRef object;
        ComponentRef<Component> component;
    };
    RecycledVector<Doomed> doomed_;
    RecycledVector<Doomed> dueNow_;

    SequenceScheduler sequences_;
    StepBlend stepBlend_;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems_;
};

// Calls the named operation of the scene's first behaviour of type `typeName` (buttons, scripts,
// the window's pause on focus loss); the caller words what was missing. OperationCall.h has
// the general form (a chosen object, an object argument).
enum class CallResult { Done, NoTarget, NoOperation, NoArgument };
CallResult callOperation(Scene& scene, std::string_view typeName, std::string_view operation);

template <class T>
T* Scene::findObjectOfType() const {
    for (SceneObject* o : objects_)
        if (!o->isDestroying())
            if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
void Scene::findObjectsOfType(std::vector<T*>& out) const {
    for (SceneObject* o : objects_)
        if (!o->isDestroying()) o->getComponents<T>(out);
}

template <class T>
T& Scene::system() {
    if (T* s = findSystem<T>()) return *s;
    auto s = std::make_unique<T>(*this);
    T& ref = *s;
    systems_.emplace_back(std::type_index(typeid(T)), std::move(s));
    return ref;
}

template <class T>
T* Scene::findSystem() const {
    for (auto& [type, s] : systems_)
        if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
    return nullptr;
}

}  // namespace hr
