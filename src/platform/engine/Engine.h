// The engine: services, the scene list, and the frame in its fixed order.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/tween/TweenRegistry.h"

namespace hr {

// Builds the scene with a given index; returns null with a message for bad content.
using SceneBuilder = std::function<std::unique_ptr<Scene>(int index, Services& services, std::string& error)>;

// Wall time spent in each phase of the frame, summed over the frames since profiling began.
struct FramePhases {
    double sceneChange = 0, steps = 0, frameHooks = 0, sequences = 0, tweens = 0, lateFrame = 0, destructions = 0;
};

struct EngineSettings {
    uint64_t seed = 1;
    float fixedDeltaTime = 0.02f;
    int maxStepsPerFrame = 5;  // after a stall the loop catches up this many steps, no more
};

class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Services& services() { return services_; }
    Input& input() { return input_; }
    Audio& audio() { return audio_; }
    Haptics& haptics() { return haptics_; }
    TweenRegistry& tweens() { return tweens_; }
    void setStore(Store* store) { services_.store = store; }

    void setSceneList(int count, SceneBuilder builder);
    // Replaces the scene at the start of the next frame. The tweens are cleared between the old
    // scene going and the new one loading, so those the new load hooks start run on.
    void requestScene(int index) { services_.scenes.load(index); }
    // Puts a ready-made scene in place at once (tests, --scene-file). Its load hooks have run,
    // so the registry is left as it is; tweens on the old scene's objects end with them.
    void setScene(std::unique_ptr<Scene> scene);
    Scene* scene() { return scene_.get(); }
    // False from the moment a scene is put in place until it has run a frame of its own: till
    // then no sequence its start hooks began has passed its first wait (a wait of 0 resumes on
    // the next frame), so it stands as authored, and no picture of it is shown.
    // The frame the current scene was put in place in: a new value for every load, retries too.
    uint64_t sceneLoadedAt() const { return sceneSince_; }
    bool sceneReady() const { return !scene_ || services_.time.frameCount > sceneSince_; }

    // One frame of `dt` unscaled seconds. Returns false when a scene could not be built;
    // error() then says why.
    bool frame(float dt);
    const std::string& error() const { return error_; }

    // Off by default: each phase then costs two clock reads.
    void setProfiling(bool on) { profiling_ = on; }
    const FramePhases& phases() const { return phases_; }

    // Called after a scene has been put in place, before its start hooks.
    std::function<void(Scene&)> onSceneLoaded;

private:
    bool applySceneRequest();
    void runScene(Scene& s);  // steps 2 to 7 of a frame

    EngineSettings settings_;
    Services services_;
    Input input_;
    Audio audio_;
    Haptics haptics_;
    TweenRegistry tweens_;
    SceneBuilder builder_;
    std::unique_ptr<Scene> scene_;
    uint64_t sceneSince_ = 0;  // the frame the scene was put in place in
    double accumulator_ = 0;
    bool profiling_ = false;
    FramePhases phases_;
    std::string error_;
};

}  // namespace hr
