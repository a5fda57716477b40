// Cost of the preference store's two paths: a read from the cache (the game reads some keys
// every frame) and a write that goes through to the file before it returns.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/store/data_folder.h"
#include "platform/store/prefs.h"

namespace {

namespace fs = std::filesystem;

// The keys the game stores, so the cache holds as many entries as in play.
const char* const kKeys[] = {
    "Level",
    "UnlockedLevels",
    "Vehicle",
    "PlayMode",
    "Cash",
    "Gold",
    "Points",
    "Star",
    "SelectedModeIndex",
    "EnvironmentMode",
    "WeatherMode",
    "Mode",
    "State",
    "Controls",
    "ControllerType",
    "QualityLevel",
    "Quality",
    "ShowSettingDialogue",
    "Sound",
    "Music",
    "RateUs",
    "RemoveAds",
    "Name",
    "bestScoreOneWay",
    "bestScoreTwoWay",
    "bestScoreTimeAttack",
    "bestScoreBomb",
};

// A store in a temporary data folder (BENCH_DATA_DIR chooses the device), removed afterwards.
class BenchStore {
public:
    // If the folder cannot be made or opened, this falls back to a default-constructed store, so
    // the read benchmarks still run; the write-through ones ask persistent() and skip.
    BenchStore() {
        platform::log::setStderr(false);
        const char* base = std::getenv("BENCH_DATA_DIR");
        std::string pattern =
            (fs::path(base ? base : fs::temp_directory_path().c_str()) / "ny-prefs-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern itself, so the path is copied to dir_ only after
        // it succeeds.
        if (::mkdtemp(pattern.data())) {
            dir_ = pattern;
            folder_ = platform::DataFolder::open(dir_);
        }
        store = folder_ ? platform::Prefs::open(*folder_) : std::make_unique<platform::Prefs>();
        for (const char* key : kKeys) {
            store->setInt(key, 1);
        }
        // The loop above stored "Controls" as the integer 1; the string read needs a string under
        // that key.
        store->setString("Controls", "Steering");
    }
    ~BenchStore() {
        // Members are destroyed in reverse order, which would end folder_ before the store opened
        // on it, so the store goes first, and before its files are deleted. The error_code
        // overload then reports a failed removal without throwing from the destructor.
        store.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::unique_ptr<platform::Prefs> store;

private:
    fs::path dir_;
    std::optional<platform::DataFolder> folder_;
};

void BM_CachedReadInt(benchmark::State& state) {
    BenchStore bench;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.store->getInt("Cash", 0));
    }
}
BENCHMARK(BM_CachedReadInt);

void BM_CachedReadString(benchmark::State& state) {
    BenchStore bench;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.store->getString("Controls", "Steering"));
    }
}
BENCHMARK(BM_CachedReadString);

void BM_WriteThroughInt(benchmark::State& state) {
    BenchStore bench;
    // Without a file, the loop would time memory writes under a write-through name.
    if (!bench.store->persistent()) {
        state.SkipWithError("no store file could be created");
        return;
    }
    // Counting up makes each write differ from the value already stored.
    std::int32_t cash = 0;
    for (auto _ : state) {
        bench.store->setInt("Cash", ++cash);
    }
}
BENCHMARK(BM_WriteThroughInt)->Unit(benchmark::kMicrosecond);

void BM_WriteThroughString(benchmark::State& state) {
    BenchStore bench;
    if (!bench.store->persistent()) {
        state.SkipWithError("no store file could be created");
        return;
    }
    // Flips before each write: the store starts at "Steering", so the first write is "Tilt", the
    // next "Steering", and no write repeats the stored value.
    bool tilt = false;
    for (auto _ : state) {
        bench.store->setString("Controls", (tilt = !tilt) ? "Tilt" : "Steering");
    }
}
BENCHMARK(BM_WriteThroughString)->Unit(benchmark::kMicrosecond);

// The same counting write as BM_WriteThroughInt on a store given no folder; the difference between
// the two is the price of reaching the file.
void BM_WriteInMemory(benchmark::State& state) {
    platform::Prefs store;
    std::int32_t cash = 0;
    for (auto _ : state) {
        store.setInt("Cash", ++cash);
    }
}
BENCHMARK(BM_WriteInMemory);

}  // namespace

BENCHMARK_MAIN();
