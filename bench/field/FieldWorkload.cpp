/*
 * Builds a grid of grass patches, a vehicle that sweeps it lane by lane and a crowd of endlessly
 * tweened objects, then times the engine frame by frame and condenses the samples into a report.
 * Fire and vehicle compete for the same patches: both act just on the tag "Grass" and replace it
 * at once, so a patch is either burnt or cut. The behaviours count their work in one FieldState
 * owned by runFieldWorkload, which reads it after the last frame.
 */
#include "FieldWorkload.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace hr {

namespace {

constexpr float kSpacing = 0.5f;
constexpr float kFrame = 1.0f / 60.0f;

// As in level 1: the field's triggers meet only the vehicle's sensor.
void sensedByTheVehicle(Collider& c) {
    c.setCategory("field");
    c.setMask({"vehicleSensor"});
}

// What the field's behaviours share, like the game's static flags.
struct FieldState {
    // Both flags keep these values through the run, so a patch's frame hook costs its tests and no
    // tween.
    bool started = true;
    bool failed = false;
    // A patch enters one count when it loses the tag "Grass" and moves from burning to burned, so
    // the three never add up to more than the patches.
    int cut = 0, burned = 0, burning = 0;
    std::vector<double> advance;  // seconds between a patch and the neighbour it lit
};

class FieldPatch : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "FieldPatch";
    FieldState* state = nullptr;
    double litAt = 0;
    bool shrinking = false;

    void frame() override {
        // The two flag tests of a grass patch's frame hook; till the field is lost it sleeps.
        if (!shrinking && state->started && state->failed) {
            shrinking = true;
            services().tweens->scale(sceneObject(), {0, 0, 0}, 1.0f);
        }
        sleepUntil(state->failed);
    }

    // Callers must have checked for the tag "Grass": a second call would count the patch twice and
    // start a second burn. A negative parentLitAt marks a starting fire, which has no delay to
    // record.
    void ignite(double parentLitAt) {
        sceneObject().setTag("BurningGrass");
        litAt = services().time.time;
        if (parentLitAt >= 0) state->advance.push_back(litAt - parentLitAt);
        ++state->burning;
        burn();
    }

    // A patch lit at 10 s tries its neighbours at about 12 s and 15 s, so the delays recorded are
    // near 2 s or 5 s. The second try reaches those that the first ray missed.
    Sequence burn() {
        co_await wait(2.0f);
        spread();
        co_await wait(3.0f);
        spread();
        sceneObject().setTag("BurnedGrass");
        --state->burning;
        ++state->burned;
    }

private:
    // The ray is one spacing long: a neighbour's 0.4 wide box begins 0.3 away, the one behind it
    // 0.8, so fire moves one patch at a time and not diagonally. One hit is examined per
    // direction; if it is not grass, that direction waits for the next try.
    void spread() {
        auto& physics = scene().system<PhysicsWorld>();
        const Vec3 dirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
        for (Vec3 d : dirs) {
            auto hit = physics.raycast(sceneObject().position(), d, kSpacing);
            if (!hit || !hit->object->compareTag("Grass")) continue;
            if (auto* p = hit->object->getComponent<FieldPatch>()) p->ignite(litAt);
        }
    }
};

class FieldVehicle : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "FieldVehicle";
    FieldState* state = nullptr;
    ObjectRef hay;  // template
    float minX = 0, maxX = 0, maxZ = 0;
    float laneZ = 0;
    float dirX = 1;
    bool shifting = false;

    // Drives along x until one unit past the edge, then shifts along z to the next lane and turns
    // back. v is chosen before the arrival tests, so a change of direction takes effect on the
    // following step.
    void physicsStep() override {
        SceneObject& o = sceneObject();
        Vec3 p = o.position();
        Vec3 v;
        if (shifting) {
            v = {0, 0, 3};
            if (p.z >= laneZ) {
                shifting = false;
                dirX = -dirX;
            }
        } else {
            v = {3 * dirX, 0, 0};
            bool off = dirX > 0 ? p.x > maxX + 1 : p.x < minX - 1;
            if (off) {
                shifting = true;
                // With maxZ 24.5, a lane at 24 would lead to 26, past 25.5, so the sweep restarts
                // at 0. Placing the vehicle at z = -1 lets the ordinary shift carry it up to that
                // first lane.
                laneZ = p.z + 2 > maxZ + 1 ? 0 : p.z + 2;
                if (laneZ == 0) o.setPosition({p.x, p.y, -1});
            }
        }
        o.getComponent<RigidBody>()->setVelocity(v);
        o.setRotation(lookRotation(v));
    }

    // Retagging comes first, so meeting the patch again counts nothing and fire stops there. Hay
    // pieces can touch the sensor too, but their tag fails the test. Each piece outlives its 1 s
    // jump by half a second.
    void triggerEnter(Collider& other) override {
        SceneObject& patch = other.sceneObject();
        if (!patch.compareTag("Grass")) return;
        patch.setTag("CollectedGrass");
        ++state->cut;
        SceneObject& piece = scene().instantiate(*hay, patch.position(), Quat{});
        services().tweens->jump(piece, sceneObject().position() + Vec3{0, 1, 0}, 1.0f, 1, 0.5f);
        scene().destroy(piece, 1.5f);
    }
};

class FieldMover : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "FieldMover";
    bool scales = false;

    void start() override { keepMoving(); }

    Sequence keepMoving() {
        // The wait equals the tween's duration, so each mover has about one tween running at a
        // time, and the random lengths spread the restarts over many frames.
        for (;;) {
            Random& r = services().random;
            float d = r.range(2.0f, 8.0f);
            if (scales)
                services().tweens->scale(sceneObject(), Vec3{1, 1, 1} * r.range(0.5f, 2.0f), d);
            else
                services().tweens->move(sceneObject(), r.insideUnitSphere() * 20.0f, d);
            co_await wait(d);
        }
    }
};

// Patches and vehicle keep a pointer to state, so it must stay alive while the scene runs. Fires
// are lit last, when the patches exist.
void buildField(Scene& s, const FieldParams& params, FieldState& state) {
    // Rounds up so that all patches fit: 2500 give a side of 50, 10 give 4 with a part-filled last
    // row.
    int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(params.patches)))));
    std::vector<FieldPatch*> patches;
    for (int i = 0; i < params.patches; ++i) {
        SceneObject& o = s.create("Patch");
        o.setTag("Grass");
        o.setPosition({static_cast<float>(i % side) * kSpacing, 0, static_cast<float>(i / side) * kSpacing});
        auto& box = o.addComponent<BoxCollider>();
        box.setSize({0.4f, 0.4f, 0.4f});
        box.setTrigger(true);
        sensedByTheVehicle(box);
        auto& p = o.addComponent<FieldPatch>();
        p.state = &state;
        patches.push_back(&p);
    }

    SceneObject& hay = s.createTemplate("Hay");
    hay.setTag("RedHay");
    auto& piece = hay.addComponent<SphereCollider>();
    piece.setTrigger(true);
    sensedByTheVehicle(piece);

    float extent = static_cast<float>(side - 1) * kSpacing;
    SceneObject& car = s.create("Vehicle");
    car.setTag("Player");
    car.setPosition({-1, 0, 0});
    auto& body = car.addComponent<RigidBody>();
    body.setUseGravity(false);
    body.setFrozenRotation({true, true, true});
    car.addComponent<BoxCollider>().setSize({1.5f, 0.8f, 2.5f});
    auto& sensor = car.addComponent<BoxCollider>();
    sensor.setSize({2, 1, 3});
    sensor.setTrigger(true);
    // Just this box carries the category the field's masks name; the solid box above does not, so
    // it cuts nothing.
    sensor.setCategory("vehicleSensor");
    auto& drive = car.addComponent<FieldVehicle>();
    drive.state = &state;
    drive.hay = hay.ref();
    drive.minX = 0;
    drive.maxX = extent;
    drive.maxZ = extent;

    for (int i = 0; i < params.tweens; ++i) {
        SceneObject& o = s.create("Mover");
        // Movers have no colliders, so they load the tweens without disturbing fire or vehicle.
        o.setPosition({-50, 0, -50});
        auto& m = o.addComponent<FieldMover>();
        m.scales = i % 2 == 1;
    }

    // Corners first, then seeded picks.
    int last = params.patches - 1;
    // For 2500 patches these are 0, 49, 2450 and 2499. The clamps keep small fields in range at
    // the price of repeats, which the tag test below skips, so fewer fires than asked may start.
    std::vector<int> starts = {0, std::min(side - 1, last), std::max(0, last - (side - 1)), last};
    starts.resize(std::min<size_t>(starts.size(), static_cast<size_t>(std::max(0, params.fires))));
    // A generator of its own, so the number of fires does not shift the engine's random draws.
    Random pick(params.seed);
    while (static_cast<int>(starts.size()) < params.fires && params.patches > 0)
        starts.push_back(pick.range(0, params.patches));
    for (int i : starts)
        if (patches[i]->sceneObject().compareTag("Grass")) patches[i]->ignite(-1);
}

}  // namespace

FieldReport runFieldWorkload(const FieldParams& params) {
    EngineSettings settings;
    settings.seed = params.seed;
    Engine engine(settings);
    engine.services().log.setEcho(false);
    // One tween for each mover, and 256 to spare for the hay jumps.
    engine.tweens().setCapacity(static_cast<size_t>(params.tweens) + 256, 0);
    FieldState state;
    auto scene = std::make_unique<Scene>(engine.services(), 1, "field");
    scene->beginLoading();
    buildField(*scene, params, state);
    scene->finishLoading();
    engine.setScene(std::move(scene));
    engine.setProfiling(params.phases);

    // Rounding matters: the float kFrame is slightly above 1/60, so 60 s divide to just under 3600
    // and truncation would lose a frame.
    long frames = std::lround(params.seconds / kFrame);
    std::vector<double> us;
    // Reserved ahead so that storing samples does not allocate between frames.
    us.reserve(static_cast<size_t>(frames));
    using Clock = std::chrono::steady_clock;
    auto begin = Clock::now();
    for (long f = 0; f < frames; ++f) {
        auto t0 = Clock::now();
        engine.frame(kFrame);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    FieldReport r;
    r.params = params;
    r.wallSeconds = std::chrono::duration<double>(Clock::now() - begin).count();
    r.frames = frames;
    if (!us.empty()) {
        double sum = 0;
        for (double u : us) sum += u;
        r.frameMeanUs = sum / static_cast<double>(us.size());
        std::vector<double> sorted = us;
        std::sort(sorted.begin(), sorted.end());
        // For 3600 frames this is index 3564 of the sorted times, leaving 35 slower ones.
        r.frameP99Us =
            sorted[std::min(sorted.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(sorted.size())))];
        r.frameMaxUs = sorted.back();
    }
    r.cut = state.cut;
    r.burned = state.burned;
    r.burning = state.burning;
    if (!state.advance.empty()) {
        std::vector<double> a = state.advance;
        // Finds the median without a full sort; an even count takes the upper middle, index 2 of
        // 4.
        std::nth_element(a.begin(), a.begin() + static_cast<long>(a.size() / 2), a.end());
        r.secondsPerPatch = a[a.size() / 2];
    }
    if (params.phases) {
        const FramePhases& ph = engine.phases();
        double total =
            ph.sceneChange + ph.steps + ph.frameHooks + ph.sequences + ph.tweens + ph.lateFrame + ph.destructions;
        r.tweensUs = frames > 0 ? ph.tweens / static_cast<double>(frames) * 1e6 : 0;
        auto share = [&](double v) { return total > 0 ? std::round(v / total * 1000) / 10 : 0.0; };
        // The total includes the scene change, which is not listed, so the shares can add up to
        // less than 100.
        r.phaseShare = {{"steps_and_contacts", share(ph.steps)}, {"frame_hooks", share(ph.frameHooks)},
                        {"sequences", share(ph.sequences)},      {"tweens", share(ph.tweens)},
                        {"late_frame", share(ph.lateFrame)},     {"destructions", share(ph.destructions)}};
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    // Linux gives this in kilobytes, as the peak of the whole process, setup included.
    r.peakRssKb = ru.ru_maxrss;
    return r;
}

// Gives JSON null, not an empty object, when phases were not asked for.
nlohmann::json FieldReport::phasesJson() const {
    if (phaseShare.empty()) return nullptr;
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [name, percent] : phaseShare) j[name] = percent;
    return j;
}

nlohmann::json FieldReport::toJson() const {
    auto round1 = [](double v) { return std::round(v * 10) / 10; };
    return {{"bench", "field"},
            {"patches", params.patches},
            {"tweens", params.tweens},
            {"fires", params.fires},
            {"seconds", params.seconds},
            {"seed", params.seed},
            {"wall_seconds", std::round(wallSeconds * 1000) / 1000},
            {"frames", frames},
            {"frame_mean_us", round1(frameMeanUs)},
            {"frame_p99_us", round1(frameP99Us)},
            {"frame_max_us", round1(frameMaxUs)},
            {"cut", cut},
            {"burned", burned},
            {"burning", burning},
            {"seconds_per_patch", std::round(secondsPerPatch * 1000) / 1000},
            {"peak_rss_mb", std::round(static_cast<double>(peakRssKb) / 102.4) / 10},
            {"phase_percent", phasesJson()},
            {"tweens_us", params.phases ? nlohmann::json(round1(tweensUs)) : nlohmann::json(nullptr)}};
}

}  // namespace hr
