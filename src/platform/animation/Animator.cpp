/*
 * Plays controller states on a scene object and its children by writing their local transforms.
 * play loads the controller when needed, binds the state's tracks to objects, poses the first key
 * and wakes the animator in the AnimationSystem, whose frames then call advance. Poses are worked
 * out from a rest pose remembered per target, so they do not build up from frame to frame. Without
 * pictures, advance leaves out the drawn-only targets, and poseHeldBack catches them up from the
 * layers' stored times.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/scene/Scene.h"

namespace hr {

Animator::Animator(const Animator& other)
    : Component(other), controller(other.controller), entryState(other.entryState) {}

void Animator::onAttach() { scene().system<AnimationSystem>().add(*this); }

void Animator::onDestroy() {
    if (auto* system = scene().findSystem<AnimationSystem>()) system->remove(*this);
}

// The entry state plays only the first time the animator goes live; after a disable the layers
// carry on from where they stopped.
void Animator::onLiveChanged(bool live) {
    // A stopped animator holds its pose, so it holds nothing back.
    if (!live && !scene().unloading()) poseHeldBack();
    if (!live || entered_) return;
    entered_ = true;
    if (!entryState.empty()) play(entryState);
}

void Animator::report(const std::string& what) {
    if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
    reported_.push_back(what);
    services().log.write("Animator on \"" + sceneObject().name() + "\": " + what);
}

bool Animator::loadController() {
    if (controller_ && controller_->name() == controller) return true;
    if (controller.empty()) {
        report("no controller set");
        return false;
    }
    if (controller == failedController_) return false;
    // States of another controller no longer apply.
    layers_.clear();
    bindings_.clear();
    std::string error;
    // Replacing the pointer may free the old controller, and the layers and bindings point into
    // its states, so both are emptied before this.
    controller_ = AnimationLibrary::shared().get(controller, &error);
    if (!controller_) {
        failedController_ = controller;
        report(error);
    }
    return controller_ != nullptr;
}

void Animator::play(std::string_view stateName, int layer) {
    if (layer < 0 || !loadController()) return;
    const AnimationState* state = controller_->find(stateName);
    if (!state) {
        report("controller \"" + controller + "\" has no state \"" + std::string(stateName) + "\"");
        return;
    }
    // What the layer posed before may stay where the new state does not reach.
    poseHeldBack();
    if (static_cast<size_t>(layer) >= layers_.size()) layers_.resize(layer + 1);
    Layer& l = layers_[layer];
    l.state = state;
    // Stays valid as bindings_ grows, since that holds each StateBindings by pointer.
    l.bound = &bind(*state);
    l.time = 0;
    l.posed = true;
    if (auto* system = scene().findSystem<AnimationSystem>()) system->wake(*this);
    // The first key shows at once, not one frame late.
    pose(l);
}

const std::string& Animator::currentState(int layer) const {
    static const std::string none;
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size() || !layers_[layer].state) return none;
    return layers_[layer].state->name;
}

bool Animator::isPlaying(int layer) const {
    if (!isActiveAndEnabled() || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return false;
    const Layer& l = layers_[layer];
    return l.state && (l.state->loop || l.time < l.state->length);
}

float Animator::stateTime(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return 0;
    return layers_[layer].time;
}

void Animator::advance(float dt) {
    const bool pictures = services().pictures;
    for (Layer& l : layers_) {
        l.posed = false;
        if (!l.state) continue;
        float length = l.state->length;
        if (l.state->loop) {
            // A loop of 2 s at 1.9 s, moved on by 0.25, lands on 0.15; a state that does not loop
            // stops at exactly its length.
            l.time = std::fmod(l.time + dt, length);
        } else {
            // Once the end pose is shown the layer leaves the transforms to the game.
            if (l.time >= length) continue;
            l.time = std::min(l.time + dt, length);
        }
        l.posed = true;
        // The end pose is shown whole: after it the game may move the parts itself.
        if (pictures || !l.bound->anyDrawnOnly || (!l.state->loop && l.time >= length)) {
            pose(l);
            continue;
        }
        pose(l, Parts::Read);
        heldBack_ = true;
    }
    // Every layer ends whole, so one done holds nothing back.
    if (!running()) heldBack_ = false;
}

bool Animator::running() const {
    for (const Layer& l : layers_)
        if (l.state && (l.state->loop || l.time < l.state->length)) return true;
    return false;
}

void Animator::poseHeldBack() {
    if (!heldBack_) return;
    heldBack_ = false;
    // A layer the last advance found finished is not posed again: the game may have moved its
    // parts since.
    for (const Layer& l : layers_)
        if (l.posed) pose(l, Parts::DrawnOnly);
}

namespace {

// One component that is not drawn-only, anywhere below, makes the whole part count as read, since
// moving the part moves what hangs under it. bind asks once per binding and keeps the answer.
bool onlyDrawn(const SceneObject& o) {
    for (const auto& c : o.components())
        if (!c->drawnOnly()) return false;
    for (const SceneObject* child : o.children())
        if (!onlyDrawn(*child)) return false;
    return true;
}

}  // namespace

// Tracks are matched to objects on a state's first play and kept for the next ones. A path that
// finds no child is reported and left out, and the other tracks still play.
const Animator::StateBindings& Animator::bind(const AnimationState& state) {
    for (const auto& b : bindings_)
        if (b->state == &state) return *b;
    auto b = std::make_unique<StateBindings>();
    b->state = &state;
    for (const AnimationTrack& track : state.tracks) {
        if (SceneObject* target = sceneObject().findDescendant(track.path)) {
            b->bindings.push_back({&track, target->ref(), onlyDrawn(*target)});
            b->anyDrawnOnly = b->anyDrawnOnly || b->bindings.back().drawnOnly;
        } else
            report("state \"" + state.name + "\" of controller \"" + controller + "\" animates \"" + track.path +
                   "\", which is not a child here");
    }
    bindings_.push_back(std::move(b));
    return *bindings_.back();
}

// The rest is taken when a target is first posed, before its transform is written, and then kept;
// taking it again later would put one pose on top of another.
const Animator::Rest& Animator::restOf(SceneObject& target) {
    for (const Rest& r : rests_)
        if (r.target.id() == target.id()) return r;
    rests_.push_back({target.ref(), target.localPosition(), target.localScale(), target.localRotation()});
    return rests_.back();
}

void Animator::pose(const Layer& l, Parts parts) {
    for (const Binding& b : l.bound->bindings) {
        if ((parts == Parts::Read && b.drawnOnly) || (parts == Parts::DrawnOnly && !b.drawnOnly)) continue;
        SceneObject* o = b.target.get();
        if (!o) continue;
        const AnimationTrack& t = *b.track;
        const Rest& rest = restOf(*o);
        // With a rest height of 1, a position key of 0.5 gives 1.5 on each frame; a rest scale of
        // 2 under a key of 0.5 gives 1. An empty key list leaves that value to other layers or the
        // game.
        if (!t.position.empty()) o->setLocalPosition(rest.position + AnimationTrack::sample(t.position, l.time));
        if (!t.rotation.empty())
            o->setLocalRotation(rest.rotation * Quat::euler(AnimationTrack::sample(t.rotation, l.time)));
        if (!t.scale.empty()) o->setLocalScale(scaleComponents(rest.scale, AnimationTrack::sample(t.scale, l.time)));
    }
}

FieldProblem Animator::validate(const ComponentRegistry&) const {
    if (std::string error = validateController(controller); !error.empty()) return {"controller", error};
    if (!entryState.empty()) return {"entryState", validateState(controller, entryState)};
    return {};
}

}  // namespace hr
