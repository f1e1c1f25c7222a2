// Physics cost of a level-sized scene: the shipped car circling on a lot among 50 static boxes.
//
//   BM_EngineFrameOfALevel     one headless engine frame (one 1/60 s physics step, the frame
//                              loop, pose exchange, trigger and contact bookkeeping)
//   BM_BareBulletStepOfALevel  the same world built directly with Bullet, one stepSimulation:
//                              the floor under the engine frame (goal: frame <= 1.5 x this)
//   BM_HeadlessRunOfALevel     simulated seconds per wall second of a headless run (goal >= 500)
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchEngine.h"
#include "engine/CarController.h"
#include "engine/Engine.h"
#include "engine/HeadlessRunner.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace {

constexpr int kBoxes = 50;
constexpr float kStep = 1.0f / 60.0f;
// The car circles slowly at full lock near the origin; the boxes stand in a ring around it.
constexpr float kThrottle = 0.3f;
constexpr float kSteering = 1.0f;

engine::Vector3 BoxPosition(int i) {
    const float angle = static_cast<float>(i) * (2.0f * engine::kPi / kBoxes);
    const float radius = 25.0f + static_cast<float>(i % 5) * 3.0f;
    return {radius * std::cos(angle), 0.5f, radius * std::sin(angle)};
}

void StaticBox(engine::World& world, const std::string& name, engine::Vector3 at,
               engine::Vector3 size) {
    engine::Object& o = world.CreateObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>().SetSize(size);
}

// The level through the engine: objects with components, the car from its template.
struct EngineLevel {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine game{bench::Options(clock)};
    engine::HeadlessRunner runner{game, clock};

    EngineLevel() {
        engine::AddPhysics(game);
        engine::World& world = game.world();
        StaticBox(world, "Terrain", {0, -0.5f, 0}, {200, 1, 200});
        for (int i = 0; i < kBoxes; ++i)
            StaticBox(world, "Box_" + std::to_string(i), BoxPosition(i), {1, 1, 1});
        engine::Object* car = world.Instantiate("cars/sedan/Car_1", {0, 0.05f, 0}).value();
        engine::DriveInput in;
        in.throttle = kThrottle;
        in.steering = kSteering;
        auto* controller = car->GetComponent<engine::CarController>();
        controller->SetPlayerInput(false);
        controller->SetInput(in);
        for (int i = 0; i < 120; ++i)  // settled and circling
            runner.Step();
    }
};

void BM_EngineFrameOfALevel(benchmark::State& state) {
    EngineLevel level;
    for (auto _ : state)
        level.runner.Step();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineFrameOfALevel);

// The same world with Bullet alone, tuned as the shipped car's template.
struct BareLevel {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;

    btRigidBody& Add(std::unique_ptr<btCollisionShape> shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        shapes.push_back(std::move(shape));
        world.addRigidBody(bodies.back().get());
        return *bodies.back();
    }

    BareLevel() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        Add(std::make_unique<btBoxShape>(btVector3(100, 0.5f, 100)), 0, btVector3(0, -0.5f, 0));
        for (int i = 0; i < kBoxes; ++i) {
            const engine::Vector3 p = BoxPosition(i);
            Add(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)), 0,
                btVector3(p.x, p.y, p.z));
        }
        // Chassis: the body box as a compound child around a centre of mass 0.35 m up.
        auto compound = std::make_unique<btCompoundShape>();
        auto body = std::make_unique<btBoxShape>(btVector3(0.925f, 0.55f, 2.15f));
        btTransform local;
        local.setIdentity();
        local.setOrigin(btVector3(0, 0.8f - 0.35f, 0));
        compound->addChildShape(local, body.get());
        shapes.push_back(std::move(body));
        btRigidBody& chassis = Add(std::move(compound), 1200, btVector3(0, 0.4f, 0));
        chassis.setDamping(0.02f, 0.2f);
        chassis.setActivationState(DISABLE_DEACTIVATION);

        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = 25;
        tuning.m_suspensionCompression = 2.4f;
        tuning.m_suspensionDamping = 3.2f;
        tuning.m_maxSuspensionTravelCm = 25;
        tuning.m_frictionSlip = 1.8f;
        tuning.m_maxSuspensionForce = 2 * 1200 * 9.81f;
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        vehicle = std::make_unique<btRaycastVehicle>(tuning, &chassis, raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        const float x[] = {-0.8f, 0.8f, -0.8f, 0.8f};
        const float z[] = {1.35f, 1.35f, -1.35f, -1.35f};
        for (int i = 0; i < 4; ++i) {
            btWheelInfo& w =
                vehicle->addWheel(btVector3(x[i], 0.55f - 0.35f, z[i]), btVector3(0, -1, 0),
                                  btVector3(-1, 0, 0), 0.3f, 0.35f, tuning, i < 2);
            w.m_rollInfluence = 0.1f;
        }
        world.addAction(vehicle.get());
        for (int i = 0; i < 2; ++i) {
            vehicle->applyEngineForce(kThrottle * 5000 / 2, i);
            vehicle->setSteeringValue(kSteering * 35 * engine::kDeg2Rad, i);
        }
        for (int i = 0; i < 120; ++i)
            world.stepSimulation(kStep, 0, kStep);
    }

    ~BareLevel() {
        world.removeAction(vehicle.get());
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
    }
};

void BM_BareBulletStepOfALevel(benchmark::State& state) {
    BareLevel level;
    for (auto _ : state)
        level.world.stepSimulation(kStep, 0, kStep);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareBulletStepOfALevel);

// Each iteration is one simulated second: 60 headless frames as fast as they run.
void BM_HeadlessRunOfALevel(benchmark::State& state) {
    EngineLevel level;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i)
            level.runner.Step();
    }
    state.counters["simulated_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessRunOfALevel)->Unit(benchmark::kMillisecond);

}  // namespace
