#include "platform/engine/Engine.h"

#include <chrono>

namespace hr {

Engine::Engine(EngineSettings settings) : settings_(settings) {
    services_.random.reseed(settings.seed);
    services_.agentRandom.reseed(settings.seed);
    // Sounds draw from a stream of their own, away from the game's (as the agents do).
    audio_.reseed(settings.seed ^ 0x50554e4453ull);
    tweens_.reseed(settings.seed);
    services_.time.fixedDeltaTime = settings.fixedDeltaTime;
    services_.tweens = &tweens_;
    services_.input = &input_;
    services_.audio = &audio_;
    services_.haptics = &haptics_;
    haptics_.followFrames(&services_.time.frameCount);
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
    sceneSince_ = services_.time.frameCount;
    services_.handles.keepRoom();
    tweens_.keepRoomForSlots(services_.handles.objects.room());
    if (onSceneLoaded) onSceneLoaded(*scene_);
    // Waits begun in start hooks count from now, and a wait of 0 lasts until the next frame.
    scene_->sequences().setClock(services_.time.time, services_.time.frameCount);
    scene_->runPendingStarts();
    scene_->systemsSceneStarted();
}

bool Engine::applySceneRequest() {
    int index = services_.scenes.pending();
    if (index < 0) return true;
    if (!builder_ || index >= services_.scenes.count()) {
        error_ = "scene " + std::to_string(index) + " is not in the scene list";
        return false;
    }
    // The old scene goes first: its objects, sequences and tweens end before the new one loads.
    scene_.reset();
    tweens_.clear();
    std::string error;
    auto next = builder_(index, services_, error);
    if (!next) {
        error_ = error.empty() ? "scene " + std::to_string(index) + " could not be built" : error;
        return false;
    }
    setScene(std::move(next));
    return true;
}

namespace {
// Adds the time since the last mark to a phase, when profiling.
class PhaseClock {
public:
    explicit PhaseClock(bool on) : on_(on) {
        if (on_) last_ = std::chrono::steady_clock::now();
    }
    void mark(double& phase) {
        if (!on_) return;
        auto now = std::chrono::steady_clock::now();
        phase += std::chrono::duration<double>(now - last_).count();
        last_ = now;
    }

private:
    bool on_;
    std::chrono::steady_clock::time_point last_;
};
}  // namespace

bool Engine::frame(float dt) {
    Time& t = services_.time;
    t.fixedDeltaTime = settings_.fixedDeltaTime;
    t.unscaledDeltaTime = dt;
    t.deltaTime = dt * t.timeScale;
    t.unscaledTime += dt;
    t.time += t.deltaTime;
    ++t.frameCount;

    PhaseClock clock(profiling_);
    // 1. A scene change requested in the previous frame.
    const bool running = applySceneRequest();
    clock.mark(phases_.sceneChange);
    if (running && scene_) runScene(*scene_);
    // Input moves on to the next frame, whether a scene ran or not.
    input_.endFrame();
    return running;
}

void Engine::runScene(Scene& s) {
    const Time& t = services_.time;
    PhaseClock clock(profiling_);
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
        if (services_.pictures) s.stepBlend().beginStep();  // headless, nothing is blended
        s.dispatchPhysicsStep();
        s.systemsFixedStep(settings_.fixedDeltaTime);
        accumulator_ -= step;
        ++steps;
    }
    s.stepBlend().setFraction(static_cast<float>(accumulator_ / step));
    clock.mark(phases_.steps);

    // 3. Frame hooks, then the per-frame work of the systems (crowd, animation).
    s.runPendingStarts();
    s.dispatchFrame();
    s.systemsFrame(t.deltaTime);
    clock.mark(phases_.frameHooks);

    // 4. Timed sequences; 5. tweens (both stand still at time scale 0).
    s.resumeSequences();
    clock.mark(phases_.sequences);
    if (t.timeScale != 0) tweens_.advance(t.deltaTime);
    clock.mark(phases_.tweens);

    // 6. Late-frame hooks; 7. destructions that are due.
    s.dispatchLateFrame();
    clock.mark(phases_.lateFrame);
    s.processDestructions();
    clock.mark(phases_.destructions);
}

}  // namespace hr
