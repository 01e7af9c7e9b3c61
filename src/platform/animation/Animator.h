// Plays named states of an animation controller on its object and the object's children.
// Each layer plays one state; later layers win where they animate the same value. The
// AnimationSystem advances live animators by scaled time; a disabled animator holds its pose.
// Where no picture is made, a part only the picture reads (it and all below it carry nothing
// but drawnOnly components, as a villager's limbs) is posed only when a state starts or ends,
// or when the whole state is read (poseHeldBack): it is then where it would have been.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationController.h"
#include "platform/core/Recycler.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

class Animator : public Component {
public:
    static constexpr std::string_view kTypeName = "Animator";
    std::string controller;  // e.g. "Mushroom", "RedGrass"
    std::string entryState;  // played when the animator first goes live; empty: none

    static void describe(Fields<Animator>& f) {
        f.add("controller", &Animator::controller).add("entryState", &Animator::entryState);
    }

    Animator() = default;
    Animator(const Animator& other);  // the fields only; a copy starts at rest

    // Starts (or restarts) a state from its first key. An unknown state is logged and ignored;
    // the scene loader rejects those it can see (validate).
    void play(std::string_view state, int layer = 0);
    // Empty when the layer has played nothing.
    const std::string& currentState(int layer = 0) const;
    // The state is running: live, and not past the end of a state that does not loop.
    bool isPlaying(int layer = 0) const;
    float stateTime(int layer = 0) const;

    // Moves every layer on by `dt` seconds and poses the targets.
    void advance(float dt);
    // Poses the parts advance held back, as the last advance and play would have.
    void poseHeldBack();
    // Some layer has a state still to play (looping, or short of its end).
    bool running() const;

    // The controller file and the entry state.
    FieldProblem validate(const ComponentRegistry&) const;

    void onAttach() override;
    void onLiveChanged(bool live) override;
    void onDestroy() override;

private:
    struct Binding {
        const AnimationTrack* track;
        ObjectRef target;
        bool drawnOnly;  // only the picture reads the target and what hangs below it
    };
    // Every cut patch binds its animation once: the blocks are recycled (see Recycler.h).
    struct StateBindings : RecycledNew {
        const AnimationState* state;
        RecycledVector<Binding> bindings;
        bool anyDrawnOnly = false;
    };
    struct Layer {
        const AnimationState* state = nullptr;
        const StateBindings* bound = nullptr;
        float time = 0;
        bool posed = false;  // by the last advance, or by play since
    };
    enum class Parts { All, Read, DrawnOnly };
    struct Rest {
        ObjectRef target;
        Vec3 position, scale;
        Quat rotation;
    };

    bool loadController();
    const StateBindings& bind(const AnimationState& state);
    const Rest& restOf(SceneObject& target);
    void pose(const Layer& layer, Parts parts = Parts::All);
    void report(const std::string& what);

    std::shared_ptr<const AnimationController> controller_;
    std::string failedController_;  // the name that failed to load, not tried again
    bool entered_ = false;
    bool heldBack_ = false;  // some drawn-only part is not where its layers put it
    // The AnimationSystem's: when it joined (0: not joined), and whether it is advanced.
    friend class AnimationSystem;
    uint64_t joined_ = 0;
    bool awake_ = false;
    RecycledVector<Layer> layers_;
    RecycledVector<std::unique_ptr<StateBindings>> bindings_;
    RecycledVector<Rest> rests_;
    std::vector<std::string> reported_;
};

}  // namespace hr
