// Loading a large synthetic scene: 10,000 objects with 3 components each, read from a file and
// committed through the world's scene load, as the game loads a level.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene_files.h"

namespace {

// Scalar, vector and enum fields: the scene text gives the axis by its name, "Y", and not as a
// number.
class Mover final : public platform::Behaviour {
public:
    enum class Axis { X, Y, Z };
    // Argument-dependent lookup finds this friend from an Axis value; the parameter is unnamed
    // because only its type matters.
    friend auto reflectEnum(Axis) {
        return platform::Enum<Axis>("Axis").value("X", Axis::X).value("Y", Axis::Y).value("Z", Axis::Z);
    }
    float speed = 0;
    platform::Vec3 direction{};
    Axis axis = Axis::X;
    static auto reflect() {
        // These strings must match the type name and keys that syntheticScene writes.
        return platform::Reflect<Mover>("Mover")
            .field("speed", &Mover::speed)
            .field("direction", &Mover::direction)
            .field("axis", &Mover::axis);
    }
};

class Marker final : public platform::Behaviour {
public:
    std::string label;
    platform::Color color{};
    bool visible = true;
    static auto reflect() {
        return platform::Reflect<Marker>("Marker")
            .field("label", &Marker::label)
            .field("color", &Marker::color)
            .field("visible", &Marker::visible);
    }
};

// The reference-heavy component: links to another object and to a component, a list, and an event
// that calls a method by name.
class Linker final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> previous;
    platform::Ref<Mover> mover;
    std::vector<int32_t> weights;
    // Empty on purpose as the target of onHit; the name registered below is what "call" in the
    // scene text refers to.
    void Ping() {}
    platform::Event onHit;
    static auto reflect() {
        return platform::Reflect<Linker>("Linker")
            .field("previous", &Linker::previous)
            .field("mover", &Linker::mover)
            .field("weights", &Linker::weights)
            .field("onHit", &Linker::onHit)
            .method("Ping", &Linker::Ping);
    }
};

// 100 groups of 99 children plus the group objects: 10,000 objects.
std::string syntheticScene() {
    std::string s = "{\"scene\": \"Big\", \"settings\": {\"fog\": {\"start\": 10}}, \"objects\": [\n";
    int n = 0;
    // Ids count up in the order objects appear in the text, so group g is object 100g and its
    // children are 100g + 1 to 100g + 99.
    auto object = [&](const std::string& children) {
        int id = n++;
        // Links each object to the one before it, across group borders too: o100 points at o99,
        // the last child of the first group. Object 0 has none.
        std::string prev = id == 0 ? "null" : "\"@o" + std::to_string(id - 1) + "\"";
        // Positions fill rows of 97: id 250 lands at x = 56, z = 2.
        std::string o = "{\"id\": \"o" + std::to_string(id) + "\", \"name\": \"Object " + std::to_string(id) +
                        "\", \"position\": [" + std::to_string(id % 97) + ", 0.5, " +
                        std::to_string(id / 97) + "], \"rotation\": [0, " + std::to_string(id % 360) +
                        ", 0], \"components\": ["
                        "{\"type\": \"Mover\", \"speed\": 2.5, \"direction\": [0, 0, 1], \"axis\": \"Y\"}, "
                        "{\"type\": \"Marker\", \"label\": \"marker " +
                        std::to_string(id) +
                        "\", \"color\": \"#ff8800\", \"visible\": true}, "
                        "{\"type\": \"Linker\", \"previous\": " +
                        prev + ", \"mover\": \"@o" + std::to_string(id) +
                        "\", \"weights\": [1, 2, 3], \"onHit\": [{\"target\": \"@o" + std::to_string(id) +
                        "\", \"call\": \"Ping\"}]}]";
        return o + children + "}";
    };
    for (int g = 0; g < 100; ++g) {
        std::string group = object("");
        // Drops the closing brace so that the children array can go inside the group object; "]}"
        // below closes both.
        group.pop_back();
        group += ", \"children\": [";
        for (int c = 0; c < 99; ++c) {
            // JSON allows no trailing comma, so the last child (c = 98) gets none.
            group += object("") + (c + 1 < 99 ? ",\n" : "");
        }
        s += group + "]}" + (g + 1 < 100 ? ",\n" : "\n");
    }
    return s + "]}\n";
}

// Peak resident memory of the whole process so far, not of one load; 0 if the status file or the
// line can't be read.
long peakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // Skips the six characters of "VmHWM:"; stol passes over the blanks and stops before
            // the unit.
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

void BM_LoadSceneOf10000Objects(benchmark::State& state) {
    platform::log::setStderr(false);
    // The scene file names components by type, so these are registered before the first load.
    platform::types().add<Mover>();
    platform::types().add<Marker>();
    platform::types().add<Linker>();
    // A folder per process, so that two builds can be measured at the same time.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ny_scene_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::string text = syntheticScene();
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(dir / "scenes" / "Big.json", std::ios::binary) << text;

    for (auto _ : state) {
        // Building the world and registering the folder stay off the clock; only the load and the
        // object count are timed.
        state.PauseTiming();
        auto world = std::make_unique<platform::World>();
        platform::scene::registerSceneFiles(*world, dir);
        state.ResumeTiming();
        if (!world->loadSceneNow("Big")) {
            state.SkipWithError("the synthetic scene was refused");
            break;
        }
        benchmark::DoNotOptimize(world->liveObjectCount());
        state.PauseTiming();
        // Destroyed while the timer is paused, so teardown isn't counted and two worlds never
        // exist at once.
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = 10000;
    // Millions of bytes here, while peakMB divides kilobytes by 1024.
    state.counters["fileMB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["peakMB"] = static_cast<double>(peakKilobytes()) / 1024.0;
    // Also reached after a refused load, since the loop is left with break.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadSceneOf10000Objects)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
