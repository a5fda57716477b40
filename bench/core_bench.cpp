// The cost of the engine's frame for 2,000 components with a per-frame step, beside a plain loop of
// virtual calls on 2,000 heap objects doing the same work.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/world.h"

namespace {

constexpr int kCount = 2000;

// The same small piece of work in both loops, so the difference is the engine's own cost.
struct Spinner : platform::Behaviour {
    float angle = 0;

protected:
    void onFrame() override { angle += 0.5f; }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void onFrame() = 0;
};
struct PlainSpinner : PlainBase {
    float angle = 0;
    void onFrame() override { angle += 0.5f; }
};

void EngineFrame(benchmark::State& state) {
    platform::World world;
    for (int i = 0; i < kCount; ++i) {
        world.createObject("spinner")->addComponent<Spinner>();
    }
    world.step(1.0f / 60.0f);
    for (auto _ : state) {
        world.step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(EngineFrame);

void PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kCount; ++i) {
        objects.push_back(std::make_unique<PlainSpinner>());
    }
    for (auto _ : state) {
        for (auto& o : objects) {
            o->onFrame();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(PlainVirtualLoop);

}  // namespace

BENCHMARK_MAIN();
