// The physics step on a full field: 2,500 sleeping trigger patches, 200 hay pieces moved every
// frame as tweens move them, and the vehicle (a solid box and a 2 x 1 x 3 harvester trigger)
// driving back and forth across the field; and the short rays fire uses to find neighbours.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace hr {
namespace {

constexpr int kSide = 50;  // 50 x 50 patches
constexpr float kSpacing = 0.5f;
constexpr float kStep = 0.02f;

struct Patch : Behaviour {
    static constexpr std::string_view kTypeName = "Patch";
    int touches = 0;
    void triggerEnter(Collider&) override { ++touches; }
};

struct Vehicle : Behaviour {
    static constexpr std::string_view kTypeName = "Vehicle";
    int heard = 0;
    void triggerEnter(Collider&) override { ++heard; }
    void triggerStay(Collider&) override { ++heard; }
    void triggerExit(Collider&) override { ++heard; }
};

BoxCollider& addBox(SceneObject& o, Vec3 size, bool trigger) {
    auto& b = o.addComponent<BoxCollider>();
    b.setSize(size);
    b.setTrigger(trigger);
    return b;
}

struct FieldScene {
    Engine engine;
    Scene* scene = nullptr;
    PhysicsWorld* world = nullptr;
    SceneObject* vehicle = nullptr;
    RigidBody* body = nullptr;
    Vehicle* listener = nullptr;
    std::vector<SceneObject*> pieces;
    std::vector<Vec3> pieceStarts;
    float speed = 5;
    int frame = 0;

    FieldScene(bool withVehicle, int pieceCount) {
        engine.services().log.setEcho(false);
        engine.setScene(std::make_unique<Scene>(engine.services(), 1));
        scene = engine.scene();
        SceneObject& field = scene->create("Field");
        for (int x = 0; x < kSide; ++x)
            for (int z = 0; z < kSide; ++z) {
                SceneObject& p = scene->create("Grass", &field);
                p.setTag("Grass");
                p.setLocalPosition({kSpacing * x, 0, kSpacing * z});
                addBox(p, {0.4f, 0.4f, 0.4f}, true);
                p.addComponent<Patch>();
            }
        if (withVehicle) {
            SceneObject& ground = scene->create("Ground");
            ground.setPosition({12, -0.7f, 12});
            addBox(ground, {40, 1, 40}, false);
            vehicle = &scene->create("Player");
            vehicle->setPosition({0, 0.31f, 12});
            addBox(*vehicle, {1.5f, 1, 2}, false);
            body = &vehicle->addComponent<RigidBody>();
            body->setFrozenRotation({true, false, true});
            listener = &vehicle->addComponent<Vehicle>();
            SceneObject& harvester = scene->create("Harvester", vehicle);
            harvester.setLocalPosition({2, 0, 0});
            addBox(harvester, {2, 1, 3}, true);
        }
        for (int i = 0; i < pieceCount; ++i) {
            SceneObject& h = scene->create("Hay");
            Vec3 start{std::fmod(i * 7.31f, 24.0f), 0.8f, std::fmod(i * 3.17f, 24.0f)};
            h.setPosition(start);
            addBox(h, {0.3f, 0.3f, 0.3f}, true);
            pieces.push_back(&h);
            pieceStarts.push_back(start);
        }
        world = &scene->system<PhysicsWorld>();
        scene->runPendingStarts();
        world->fixedStep(kStep);  // builds everything once
    }

    // One physics step as the engine runs it, with the movers' work before it.
    void step() {
        ++frame;
        for (size_t i = 0; i < pieces.size(); ++i) {
            // Hops of 5 units at 5 units per second, as a hay piece flies to a trailer.
            float along = std::fmod(frame * kStep * 5 + i * 0.37f, 5.0f);
            pieces[i]->setPosition(pieceStarts[i] + Vec3{along, 0.2f * std::sin(along), 0});
        }
        if (body) {
            float x = vehicle->position().x;
            if (x > 24) speed = -5;
            if (x < 0) speed = 5;
            body->setVelocity({speed, body->velocity().y, 0});
        }
        world->fixedStep(kStep);
    }
};

void BM_StepFieldVehicleAndPieces(benchmark::State& state) {
    FieldScene s(true, 200);
    for (int i = 0; i < 500; ++i) s.step();  // a crossing and back, so buffers have grown
    int heard = s.listener->heard;
    long allocations = bench::gAllocations.load();
    for (auto _ : state) s.step();
    double steps = double(state.iterations());
    state.counters["hooks/step"] = double(s.listener->heard - heard) / steps;
    state.counters["allocs/step"] = double(bench::gAllocations.load() - allocations) / steps;
}
BENCHMARK(BM_StepFieldVehicleAndPieces)->Unit(benchmark::kMicrosecond);

void BM_StepFieldAndVehicle(benchmark::State& state) {
    FieldScene s(true, 0);
    for (auto _ : state) s.step();
}
BENCHMARK(BM_StepFieldAndVehicle)->Unit(benchmark::kMicrosecond);

void BM_StepSleepingFieldOnly(benchmark::State& state) {
    FieldScene s(false, 0);
    for (auto _ : state) s.step();
}
BENCHMARK(BM_StepSleepingFieldOnly)->Unit(benchmark::kMicrosecond);

// A patch casting a 0.5-unit ray from its centre towards a neighbour, as fire spreads.
void BM_ShortRayAmongPatches(benchmark::State& state) {
    FieldScene s(false, 0);
    const Vec3 dirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0.7071f, 0, 0.7071f}, {-0.7071f, 0, 0.7071f}};
    int i = 0, hits = 0;
    for (auto _ : state) {
        int x = (i * 17) % kSide, z = (i * 31) % kSide;
        Vec3 origin{kSpacing * x, 0, kSpacing * z};
        auto hit = s.world->raycast(origin, dirs[i % 6], 0.5f);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
        ++i;
    }
    state.counters["hit rate"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_ShortRayAmongPatches)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hr

BENCHMARK_MAIN();
