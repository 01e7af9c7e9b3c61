#include "platform/engine/Engine.h"

namespace hr {

Engine::Engine(EngineSettings settings) : settings_(settings) {
    services_.random.reseed(settings.seed);
    tweens_.reseed(settings.seed);
    services_.time.fixedDeltaTime = settings.fixedDeltaTime;
    services_.tweens = &tweens_;
    services_.input = &input_;
    services_.audio = &audio_;
    services_.haptics = &haptics_;
}

Engine::~Engine() {
    tweens_.clear();
    scene_.reset();
}

void Engine::setSceneList(int count, SceneBuilder builder) {
    services_.scenes.setCount(count);
    builder_ = std::move(builder);
}

void Engine::setScene(std::unique_ptr<Scene> scene) {
    scene_.reset();
    scene_ = std::move(scene);
    services_.scenes.setActive(scene_->index());
    if (onSceneLoaded) onSceneLoaded(*scene_);
    scene_->runPendingStarts();
}

bool Engine::applySceneRequest() {
    int index = services_.scenes.pending();
    if (index < 0) return true;
    if (!builder_ || index >= services_.scenes.count()) {
        error_ = "scene " + std::to_string(index) + " is not in the scene list";
        return false;
    }
    // The old scene goes first: its objects and sequences end before the new one loads.
    scene_.reset();
    std::string error;
    auto next = builder_(index, services_, error);
    if (!next) {
        error_ = error.empty() ? "scene " + std::to_string(index) + " could not be built" : error;
        return false;
    }
    setScene(std::move(next));
    return true;
}

bool Engine::frame(float dt) {
    Time& t = services_.time;
    t.fixedDeltaTime = settings_.fixedDeltaTime;
    t.unscaledDeltaTime = dt;
    t.deltaTime = dt * t.timeScale;
    t.unscaledTime += dt;
    t.time += t.deltaTime;
    ++t.frameCount;

    // 1. A scene change requested in the previous frame.
    if (!applySceneRequest()) return false;
    if (!scene_) return true;
    Scene& s = *scene_;
    s.sequences().setClock(t.time, t.frameCount);

    // 2. Physics steps on scaled time; none at time scale 0.
    accumulator_ += t.deltaTime;
    int steps = 0;
    const double step = settings_.fixedDeltaTime;
    while (accumulator_ + 1e-9 >= step) {
        if (steps == settings_.maxStepsPerFrame) {
            accumulator_ = 0;
            break;
        }
        s.runPendingStarts();
        s.dispatchPhysicsStep();
        s.systemsFixedStep(settings_.fixedDeltaTime);
        accumulator_ -= step;
        ++steps;
    }

    // 3. Frame hooks, then the per-frame work of the systems (crowd, animation).
    s.runPendingStarts();
    s.dispatchFrame();
    s.systemsFrame(t.deltaTime);

    // 4. Timed sequences; 5. tweens (both stand still at time scale 0).
    s.resumeSequences();
    if (t.timeScale != 0) tweens_.advance(t.deltaTime);

    // 6. Late-frame hooks; 7. destructions that are due.
    s.dispatchLateFrame();
    s.processDestructions();
    input_.beginFrame();
    return true;
}

}  // namespace hr
