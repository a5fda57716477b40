// The gameplay scene headless on one core: loading "Game Play", a whole frame with the autopilot
// driving level 5 (physics and every component), and a bare Bullet step of the same world as
// Bullet steps it by default (every bounding box recomputed); the same pair on level 20, the
// heaviest level. The frame is also timed with the static colliders' boxes recomputed each step,
// as the physics layer used to. Also counts the allocations of a frame once the level runs.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/autopilot.h"
#include "app/game.h"
#include "gameplay/game_manager.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/services/analytics.h"
#include "platform/store/prefs.h"
#include "progress/keys.h"

namespace {

std::atomic<long long> gAllocations{0};

}  // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int32_t kLevel = 5;
constexpr int32_t kHeaviestLevel = 20;  // the most objects, colliders and meshes of all levels

// One game with its assets loaded and the ads started, shared by every benchmark.
app::Game& game() {
    static app::Game* g = [] {
        platform::log::setStderr(false);
        app::Options o;
        o.headless = true;
        o.scene = "Game Play";
        auto* made = new app::Game(o);
        std::string error;
        if (!made->loadAssets(error)) {
            std::fprintf(stderr, "bench: %s\n", error.c_str());
            std::exit(2);
        }
        platform::analytics(made->world()).clearFolder();
        app::enableAutopilot(made->world());
        return made;
    }();
    return *g;
}

void playLevel(int32_t level) {
    platform::World& world = game().world();
    platform::setPrefs(world, nullptr);
    platform::prefs(world).setInt(progress::kLevel, level);
    platform::prefs(world).setString(progress::kPlayMode, progress::kCareerMode);
    std::string error;
    if (!game().startScene(error)) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        std::exit(2);
    }
}

void LoadGamePlay(benchmark::State& state) {
    playLevel(kLevel);
    for (auto _ : state) {
        game().world().loadSceneNow("Game Play");
    }
}
BENCHMARK(LoadGamePlay)->Unit(benchmark::kMillisecond);

void timeFrames(benchmark::State& state, int32_t level, bool recompute) {
    playLevel(level);
    platform::World& world = game().world();
    platform::PhysicsWorld::of(world).setRecomputeStaticBounds(recompute);
    for (int i = 0; i < 30; ++i) {
        world.step(kFrame);  // past the first frames, with their starts and first loads
    }
    long long frames = 0;
    long long allocations = 0;
    for (auto _ : state) {
        auto* gm = world.findFirst<gameplay::GameManager>();
        if (!gm || gm->UpdatePause) {
            state.PauseTiming();
            playLevel(level);
            platform::PhysicsWorld::of(world).setRecomputeStaticBounds(recompute);
            for (int i = 0; i < 30; ++i) {
                world.step(kFrame);
            }
            state.ResumeTiming();
        }
        long long before = gAllocations.load(std::memory_order_relaxed);
        world.step(kFrame);
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

// state.range(0): 1 recomputes the static colliders' boxes every step.
void GamePlayFrame(benchmark::State& state) {
    timeFrames(state, kLevel, state.range(0) != 0);
}
BENCHMARK(GamePlayFrame)->ArgName("recomputeStaticBounds")->Arg(0)->Arg(1);

void timeBulletStep(benchmark::State& state, int32_t level) {
    playLevel(level);
    platform::World& world = game().world();
    for (int i = 0; i < 30; ++i) {
        world.step(kFrame);
    }
    platform::PhysicsWorld::of(world).setRecomputeStaticBounds(true);
    btDiscreteDynamicsWorld& bullet = platform::PhysicsWorld::of(world).bulletWorld();
    for (auto _ : state) {
        bullet.stepSimulation(kFrame, 0, kFrame);
    }
    platform::PhysicsWorld::of(world).setRecomputeStaticBounds(false);
}

void BareBulletStep(benchmark::State& state) {
    timeBulletStep(state, kLevel);
}
BENCHMARK(BareBulletStep);

// The same pair on the heaviest level.
void GamePlayFrameLevel20(benchmark::State& state) {
    timeFrames(state, kHeaviestLevel, false);
}
BENCHMARK(GamePlayFrameLevel20);

void BareBulletStepLevel20(benchmark::State& state) {
    timeBulletStep(state, kHeaviestLevel);
}
BENCHMARK(BareBulletStepLevel20);

}  // namespace

BENCHMARK_MAIN();
