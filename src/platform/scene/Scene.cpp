/*
 * Runs a scene's objects from creation to deletion and calls their behaviours' hooks phase by
 * phase. A new component is attached at once, or parked in deferred_ while a tree is being built;
 * a behaviour then goes through its load hook and pendingStart_ into the ordered lists that the
 * dispatch functions walk. Order numbers come from rising counters, so each list stays sorted and
 * an entry is found by its number. Destruction is only queued when asked for: processDestructions
 * later runs the hooks, takes the objects out of the lists and frees them, in that order.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <unordered_map>

#include "platform/scene/Fields.h"

namespace hr {

Scene::Scene(Services& services, int index, std::string name)
    : services_(services), index_(index), name_(std::move(name)) {
    objects_.reserve(256);
    doomed_.reserve(256);
    dueNow_.reserve(256);
}

Scene::~Scene() {
    unloading_ = true;
    sequences_.clear();
    // A scene rejected while loading has components that never attached; they get no onDestroy.
    for (SceneObject* o : objects_)
        for (auto& c : o->components_)
            if (c->attached_) c->onDestroy();
    // Systems go before the objects whose components refer to them.
    systems_.clear();
    // Components are freed for all the objects before the first object is deleted, so a component
    // on its way out still finds every object allocated.
    for (SceneObject* o : objects_) {
        for (auto& c : o->components_) services_.handles.components.remove(c->id_);
        o->components_.clear();
    }
    // Components of templates get no onDestroy, as componentAdded never attaches them.
    for (SceneObject* o : templates_) {
        for (auto& c : o->components_) services_.handles.components.remove(c->id_);
        o->components_.clear();
    }
    for (SceneObject* o : objects_) delete o;
    for (SceneObject* o : templates_) delete o;
}

// The counter never goes back, so the new key is above every key in the list, as push requires,
// and the order of keys is the order of creation.
void Scene::addObject(SceneObject& o) {
    o.order_ = objectOrders_++;
    objects_.push(o.order_, &o);
}

// A child of a template becomes a template too and stays out of objects_, so neither finds nor
// hooks reach it. The local placement is kept as it is when the parent is set.
SceneObject& Scene::create(std::string name, SceneObject* parent) {
    auto* o = new SceneObject(*this, std::move(name));
    if (parent && parent->isTemplate()) {
        o->template_ = true;
        templates_.push_back(o);
    } else {
        addObject(*o);
    }
    if (parent) o->setParent(parent, false);
    return *o;
}

SceneObject& Scene::createTemplate(std::string name) {
    auto* o = new SceneObject(*this, std::move(name));
    o->template_ = true;
    templates_.push_back(o);
    return *o;
}

void Scene::componentAdded(Component& c) {
    c.live_ = false;
    if (c.owner_->isTemplate()) return;
    // While a tree is being built, a component may refer to others that do not exist yet, so its
    // hooks wait for flushDeferred.
    if (loading_ || deferDepth_ > 0) {
        deferred_.push_back(&c);
        return;
    }
    attach(c);
}

void Scene::attach(Component& c) {
    c.attached_ = true;
    c.onAttach();
    c.updateLive();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        b->load();
        // One that is dormant after its load hook is not queued here; behaviourLiveChanged queues
        // it once it goes live.
        if (!b->dormant_ && !b->started_) pendingStart_.push_back(b);
    }
}

void Scene::flushDeferred() {
    // Every component exists and has its fields before any load hook runs.
    // A load hook may build another tree and flush it: each depth takes a spare list, so the
    // lists keep their room from one copy to the next.
    RecycledVector<Component*> batch;
    if (!spareBatches_.empty()) {
        batch = std::move(spareBatches_.back());
        spareBatches_.pop_back();
    }
    // The swap leaves deferred_ empty, so a tree built by a load hook below fills a list of its
    // own while this one is still being walked.
    batch.swap(deferred_);
    for (Component* c : batch) {
        c->attached_ = true;
        c->onAttach();
        c->updateLive();
    }
    // A second pass, so that the first load hook already finds the whole batch attached.
    for (Component* c : batch)
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            b->load();
            if (!b->dormant_ && !b->started_) pendingStart_.push_back(b);
        }
    batch.clear();
    // There come to be as many spare lists as flushes were ever nested in one another.
    spareBatches_.push_back(std::move(batch));
}

void Scene::finishLoading() {
    // Cleared before the flush: a component that a load hook adds is then attached at once, where
    // otherwise it would land in deferred_ behind the batch already taken.
    loading_ = false;
    flushDeferred();
}

void Scene::behaviourLiveChanged(Behaviour& b) {
    // Clearing dormant_ together with the queueing makes it enter the queue once, even if it goes
    // off and on again before the start hooks run.
    if (b.live_ && b.dormant_ && !b.started_) {
        b.dormant_ = false;
        pendingStart_.push_back(&b);
    }
}

void Scene::runPendingStarts() {
    // Repeats until nothing is left, so a behaviour made by a start hook also starts in this call.
    // The swap lets the queue grow while the batch is walked.
    while (!pendingStart_.empty()) {
        startsNow_.swap(pendingStart_);
        for (Behaviour* b : startsNow_) {
            if (b->dead_ || b->started_ || b->dormant_) continue;
            // Went off between load and start: it leaves the queue and waits, dormant, for
            // behaviourLiveChanged.
            if (!b->live_) {
                b->dormant_ = true;
                continue;
            }
            b->started_ = true;
            b->start();
            // One number serves all three lists. It rises with each start, so pushing at the end
            // keeps the keys sorted, and forget can find the entry by it later.
            b->order_ = hookOrders_++;
            uint32_t hooks = b->type().hooks;
            if (hooks & kHookPhysicsStep) physicsList_.push(b->order_, b);
            if (hooks & kHookFrame) {
                b->inFrameList_ = true;
                frameList_.push(b->order_, b);
            }
            if (hooks & kHookLateFrame) lateList_.push(b->order_, b);
        }
        startsNow_.clear();
    }
}

namespace {
template <class F>
void dispatch(const OrderedList<Behaviour>& list, F&& call) {
    // Entries added meanwhile wait for the next dispatch.
    for (size_t i = 0, n = list.places(); i < n; ++i) {
        list.prefetchAhead(i);
        // Null where a behaviour left the list. Whether it is active is asked just before its
        // call, so one switched off by an earlier hook in this walk is passed over.
        Behaviour* b = list.at(i);
        if (b && b->isActiveAndEnabled()) call(b);
    }
}
}  // namespace

void Scene::dispatchPhysicsStep() {
    dispatch(physicsList_, [](Behaviour* b) { b->physicsStep(); });
}

void Scene::systemsSceneStarted() {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->sceneStarted();
}

// By index: a system may be made while another one runs (an object with an Animator made by a
// button's operation).
void Scene::systemsFixedStep(float dt) {
    // The size is read again each turn, so a system made during the pass gets this step too. The
    // list may move as it grows, but the systems are held by pointer and stay put.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->fixedStep(dt);
}

void Scene::dispatchFrame() {
    // Flags raised since the last frame wake their sleepers before the count is taken, so these
    // run in this frame wherever their place is.
    wakeRaised();
    // Entries added meanwhile wait for the next dispatch (only waking adds to it meanwhile);
    // sleepers woken meanwhile go back at their places, and those after the running hook run
    // in this one.
    for (size_t i = 0, n = frameList_.places(); i < n; ++i) {
        frameList_.prefetchAhead(i);
        Behaviour* b = frameList_.at(i);
        if (!b || !b->isActiveAndEnabled()) continue;
        // Lets sleepFrames blank the running hook without searching for it.
        framePlace_ = i;
        b->frame();
        if (sleepers_.empty() || !anyRaised()) continue;
        // Waking may merge entries in and shift places, so the running hook is found again by its
        // key. Say keys 3, 5, 9 with 5 running at place 1, and 4 and 7 wake after their blanks
        // were squeezed out: the list becomes 3, 4, 5, 7, 9, n goes from 3 to 5 and i becomes 2.
        // The next turn runs 7 in this frame, while 4 waits for the next one.
        uint64_t running = frameList_.keyAt(i);
        size_t before = frameList_.places();
        if (wakeRaised()) {
            n += frameList_.places() - before;
            i = frameList_.placeAfter(running) - 1;
        }
    }
    framePlace_ = OrderedList<Behaviour>::npos;
    // Only after the walk, since squeezing moves places. With 200 places it takes 50 blanks; below
    // 32 blanks it does nothing.
    frameList_.squeezeIfSparse();
}

void Behaviour::sleepUntil(const bool& flag) { scene().sleepFrames(*this, flag); }

void Scene::sleepFrames(Behaviour& b, const bool& flag) {
    // Does nothing if the flag is already up, if it sleeps already, or if it has no place among
    // the frame hooks, as before its start.
    if (flag || b.sleepsOn_ || !b.inFrameList_) return;
    // The address is kept and read at every later dispatch, so the flag must stay valid as long as
    // its group is in sleepers_.
    b.sleepsOn_ = &flag;
    b.inFrameList_ = false;
    // Most often it is the hook running that sleeps, and its place is known.
    if (framePlace_ != OrderedList<Behaviour>::npos && frameList_.at(framePlace_) == &b)
        frameList_.blank(framePlace_);
    else
        frameList_.remove(b.order_, &b);
    // Sleepers are grouped by the address of their flag, so a check reads each flag once however
    // many wait on it. sleepAt_ is the place within the group, by which forget takes one out
    // without a search.
    for (Sleepers& s : sleepers_)
        if (s.flag == &flag) {
            b.sleepAt_ = static_cast<uint32_t>(s.behaviours.size());
            s.behaviours.push_back(&b);
            return;
        }
    // Room for all the frame hooks that may follow it, so a field falling asleep at once
    // copies nothing; room that is never written costs no memory.
    b.sleepAt_ = 0;
    Sleepers& s = sleepers_.emplace_back(Sleepers{&flag, {}});
    // The behaviour itself was blanked above and is no longer in size(), hence the one more.
    s.behaviours.reserve(frameList_.size() + 1);
    s.behaviours.push_back(&b);
}

bool Scene::anyRaised() const {
    for (const Sleepers& s : sleepers_)
        if (*s.flag) return true;
    return false;
}

// Puts the sleepers whose flag is up back among the frame hooks; returns how many went back.
size_t Scene::wakeRaised() {
    // A whole group wakes at once. Those whose blank is still in the frame list go straight back
    // into it, which moves nothing; the rest are gathered and merged in together.
    size_t woken = 0;
    waking_.clear();
    for (size_t g = 0; g < sleepers_.size();) {
        if (!*sleepers_[g].flag) {
            ++g;
            continue;
        }
        for (Behaviour* b : sleepers_[g].behaviours) {
            b->sleepsOn_ = nullptr;
            b->inFrameList_ = true;
            if (!frameList_.refill(b->order_, b)) waking_.push_back({b->order_, b});
            ++woken;
        }
        // The next group slides into place g, so g is not advanced.
        sleepers_.erase(sleepers_.begin() + static_cast<std::ptrdiff_t>(g));
    }
    if (!waking_.empty()) frameList_.mergeIn(waking_.begin(), waking_.end());
    return woken;
}

void Scene::systemsFrame(float dt) {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->frame(dt);
}

void Scene::resumeSequences() {
    const Time& t = services_.time;
    // With time stopped no sequence resumes, whether it would be due by time or by frame count.
    if (t.timeScale == 0) return;
    sequences_.resumeDue(t.time, t.frameCount);
}

void Scene::dispatchLateFrame() {
    dispatch(lateList_, [](Behaviour* b) { b->lateFrame(); });
}

// Instantiation --------------------------------------------------------------------------

SceneObject& Scene::copyTree(const SceneObject& src, SceneObject* parent, CopiedIds& objects, CopiedIds& components) {
    auto* o = new SceneObject(*this, src.name_);
    addObject(*o);
    objects.emplace_back(src.id_, o->id_);
    o->tag_ = src.tag_;
    o->activeSelf_ = src.activeSelf_;
    o->localPosition_ = src.localPosition_;
    o->localRotation_ = src.localRotation_;
    o->localScale_ = src.localScale_;
    if (parent) {
        // Linked by hand: the local placement is already copied, and the object has no components
        // or children yet that would have to hear of a change in activity.
        o->parent_ = parent;
        o->linkParentStamp();
        parent->children_.push_back(o);
    }
    o->activeInHierarchy_ = o->activeSelf_ && (!parent || parent->activeInHierarchy_);
    for (const auto& c : src.components_) {
        // The caller holds deferDepth_ above zero, so this only queues the copy, and enabled_ is
        // set before anything is attached.
        Component& copy = o->addComponent(c->type_->clone(*c), *c->type_);
        copy.enabled_ = c->enabled_;
        components.emplace_back(c->id_, copy.id_);
    }
    for (const SceneObject* child : src.children_) copyTree(*child, o, objects, components);
    return *o;
}

SceneObject& Scene::instantiate(const SceneObject& original, SceneObject* parent) {
    ++deferDepth_;
    // Nothing in the copy or the remapping runs a hook, so one pair of tables serves every copy.
    auto& objects = copiedObjects_;
    auto& components = copiedComponents_;
    objects.clear();
    components.clear();
    // Copied without a parent first. Were the parent inside the original, linking the copy now
    // would add to the very children being walked.
    SceneObject& root = copyTree(original, nullptr, objects, components);
    // Sorted, so that a copy of a large template maps each reference in log time.
    auto byFrom = [](const std::pair<SlotId, SlotId>& a, const std::pair<SlotId, SlotId>& b) {
        return std::pair(a.first.index, a.first.generation) < std::pair(b.first.index, b.first.generation);
    };
    std::sort(objects.begin(), objects.end(), byFrom);
    std::sort(components.begin(), components.end(), byFrom);
    auto mapper = [byFrom](const CopiedIds& table) {
        return [&table, byFrom](SlotId id) {
            // An id that is not in the table is returned as it is, so a reference out of the tree
            // still points to the same object. With 4 to 20 and 7 to 21 in the table, 7 becomes 21
            // and 9 stays 9.
            auto it = std::lower_bound(table.begin(), table.end(), std::pair(id, SlotId{}), byFrom);
            return it != table.end() && it->first == id ? it->second : id;
        };
    };
    RefMapper mapObjects = mapper(objects), mapComponents = mapper(components);
    for (auto& [from, to] : components) {
        Component* c = services_.handles.components.get(to);
        for (const FieldInfo& f : c->type().fields) f.remap(*c, mapObjects, mapComponents);
    }
    if (parent) root.setParent(parent, false);
    --deferDepth_;
    // Only the outermost call flushes; during loading, finishLoading does it.
    if (deferDepth_ == 0 && !loading_) flushDeferred();
    return root;
}

SceneObject& Scene::instantiate(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
    // Holds the inner call's flush back: the depth goes 1, 2, 1 and the hooks run only at 0, when
    // the copy already stands in its place. The parent comes first because setPosition and
    // setRotation convert from world to parent space.
    ++deferDepth_;
    SceneObject& root = instantiate(original, nullptr);
    if (parent) root.setParent(parent, false);
    root.setPosition(position);
    root.setRotation(rotation);
    --deferDepth_;
    if (deferDepth_ == 0 && !loading_) flushDeferred();
    return root;
}

// Finding --------------------------------------------------------------------------------

SceneObject* Scene::findWithTag(std::string_view tag) const {
    // An object queued by destroy is still found until processDestructions marks it.
    for (SceneObject* o : objects_)
        if (o->tag_ == tag && !o->destroying_) return o;
    return nullptr;
}

// Adds to what `out` already holds.
void Scene::findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
    for (SceneObject* o : objects_)
        if (o->tag_ == tag && !o->destroying_) out.push_back(o);
}

size_t Scene::countWithTag(std::string_view tag) const {
    size_t n = 0;
    for (SceneObject* o : objects_)
        if (o->tag_ == tag && !o->destroying_) ++n;
    return n;
}

Component* Scene::findComponentOfType(std::string_view typeName) const {
    for (SceneObject* o : objects_) {
        if (o->destroying_) continue;
        // The name must match the component's own type; a base type's name finds nothing.
        for (const auto& c : o->components_)
            if (c->type().name == typeName) return c.get();
    }
    return nullptr;
}

SceneObject* Scene::find(std::string_view name) const {
    for (SceneObject* o : objects_)
        if (o->name_ == name && !o->destroying_) return o;
    return nullptr;
}

SceneObject* Scene::findTemplate(std::string_view name) const {
    // Children of templates are in this list as well, so only those without a parent count.
    for (SceneObject* o : templates_)
        if (o->name_ == name && !o->parent_) return o;
    return nullptr;
}

// Destruction ----------------------------------------------------------------------------

void Scene::destroy(SceneObject& object, float delay) {
    // A negative delay counts as zero. The object is held by reference id, not pointer, as it may
    // be gone by the time the entry is due.
    doomed_.push_back({services_.time.time + std::max(0.0f, delay), object.ref(), {}});
}

void Scene::destroy(Component& component, float delay) {
    doomed_.push_back({services_.time.time + std::max(0.0f, delay), {}, ComponentRef<Component>(component.id())});
}

void Scene::markDoomed(SceneObject& o) {
    // Stops an object that was asked for twice, or that is also below another doomed one, from
    // entering the graveyard again.
    if (o.destroying_) return;
    o.destroying_ = true;
    graveyard_.push_back(&o);
    for (SceneObject* child : o.children_) markDoomed(*child);
}

void Scene::processDestructions() {
    if (doomed_.empty()) return;
    double now = services_.time.time;
    dueNow_.clear();
    // What is due is moved out before any hook runs: an onDestroy that calls destroy adds to
    // doomed_, and that request waits for the next call, even with no delay.
    std::erase_if(doomed_, [&](const Doomed& d) {
        if (d.due > now) return false;
        dueNow_.push_back(d);
        return true;
    });
    for (const Doomed& d : dueNow_) {
        if (SceneObject* o = d.object.get())
            markDoomed(*o);
        else if (Component* c = d.component.getBase())
            destroyComponentNow(*c);
    }
    if (graveyard_.empty()) return;
    // All the onDestroy hooks run while every doomed object is still whole and in its parent's
    // list.
    for (SceneObject* o : graveyard_)
        for (auto& c : o->components_) {
            c->onDestroy();
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) forget(*b);
        }
    for (SceneObject* o : graveyard_)
        if (o->template_)
            std::erase(templates_, o);
        else
            objects_.remove(o->order_, o);
    // Must come before the components are freed, since it reads dead_ of the behaviours in
    // pendingStart_.
    squeezeLists();
    for (SceneObject* o : graveyard_) {
        // Only a parent that survives needs its list of children put right.
        if (o->parent_ && !o->parent_->destroying_) std::erase(o->parent_->children_, o);
        for (auto& c : o->components_) services_.handles.components.remove(c->id_);
        o->components_.clear();
    }
    for (SceneObject* o : graveyard_) delete o;
    graveyard_.clear();
}

void Scene::destroyComponentNow(Component& c) {
    SceneObject& o = *c.owner_;
    c.onDestroy();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) forget(*b);
    // Before the component is freed, for the same reason as in processDestructions.
    squeezeLists();
    services_.handles.components.remove(c.id_);
    std::erase_if(o.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

// Takes a behaviour that is going out of every list it is in, each at its place.
void Scene::forget(Behaviour& b) {
    b.dead_ = true;
    if (!b.started_) {
        // A dormant one is in no list; what has not started yet is few (made since the
        // start hooks last ran), and is looked through once for all.
        if (!b.dormant_) pendingDied_ = true;
        return;
    }
    uint32_t hooks = b.type().hooks;
    if (hooks & kHookPhysicsStep) physicsList_.remove(b.order_, &b);
    if (hooks & kHookLateFrame) lateList_.remove(b.order_, &b);
    if (b.inFrameList_) {
        frameList_.remove(b.order_, &b);
    } else if (b.sleepsOn_) {
        // The last sleeper moves into the gap: taking B, at place 1, out of A, B, C leaves A, C
        // with C's sleepAt_ set to 1. If it is the last itself, it is just popped.
        for (Sleepers& s : sleepers_) {
            if (s.flag != b.sleepsOn_) continue;
            Behaviour* last = s.behaviours.back();
            last->sleepAt_ = b.sleepAt_;
            s.behaviours[b.sleepAt_] = last;
            s.behaviours.pop_back();
            break;
        }
    }
}

// Moves places in the lists, so it must not run while one of them is being walked by place.
void Scene::squeezeLists() {
    if (pendingDied_) std::erase_if(pendingStart_, [](Behaviour* b) { return b->dead_; });
    pendingDied_ = false;
    physicsList_.squeezeIfSparse();
    frameList_.squeezeIfSparse();
    lateList_.squeezeIfSparse();
    objects_.squeezeIfSparse();
}

}  // namespace hr
