// Writing and reading 1,000 vehicle records with our codec, and the same with the standard binary
// formatter under Mono in the same run: the reference program times its own loop and prints the
// mean, which is reported here as the reference's time and as `x_faster` on our benchmarks.
//
//   bench_save [--benchmark_filter=...]      (ours first, then the reference)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "economy/vehicle_samples.h"
#include "economy/vehicle_save_file.h"

namespace {

constexpr int kVehicles = 1000;
constexpr int kReferenceRounds = 20;

// Built on the first call and then shared, so our codec and the reference program work on the same
// records.
const economy::VehicleInfoArray& vehicles() {
    static const economy::VehicleInfoArray v = samples::garage(kVehicles);
    return v;
}

const std::string& bytes() {
    static const std::string b = economy::encodeVehicles(vehicles());
    return b;
}

// Zero means not measured yet; BM_ReferenceWrite and BM_ReferenceRead each fill theirs on first
// use.
double oursWriteNs = 0, oursReadNs = 0;

void BM_OursWrite(benchmark::State& state) {
    for (auto _ : state) {
        std::string out = economy::encodeVehicles(vehicles());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes().size()));
    state.counters["records"] = kVehicles;
}

void BM_OursRead(benchmark::State& state) {
    for (auto _ : state) {
        auto v = economy::decodeVehicles(bytes());
        if (!v) {
            state.SkipWithError(v.error().text().c_str());
            break;
        }
        benchmark::DoNotOptimize(v->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes().size()));
    state.counters["records"] = kVehicles;
}

// Mean nanoseconds per call of our function, measured outside the framework for the ratio.
template <class F>
double meanNs(F f) {
    // Twenty untimed calls first, so one-time set-up such as building vehicles() and bytes() stays
    // out of the mean.
    for (int i = 0; i < 20; ++i) f();
    auto start = std::chrono::steady_clock::now();
    int n = 0;
    // Calls f at least once and until half a second has passed, so n is never zero: a 2 ms call
    // gives about 250 rounds.
    do {
        f();
        ++n;
    } while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500));
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / n;
}

// Runs the reference program once; returns the mean ns it printed, or a negative value.
double runReference(const std::string& mode, const std::string& input, std::string* why) {
    std::string exe = NY_NRBF_REFERENCE_EXE, mono = NY_NRBF_MONO;
    if (exe.empty() || mono.empty() || !std::filesystem::exists(exe)) {
        *why = "the reference program was not built (mcs/mono missing?); run scripts/setup and reconfigure";
        return -1;
    }
    // The command goes through a shell, and the quotes keep paths with spaces in one piece. It
    // reads: mono, program, mode, input file, rounds.
    std::string command =
        "'" + mono + "' '" + exe + "' " + mode + " '" + input + "' " + std::to_string(kReferenceRounds);
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        *why = "cannot start " + command;
        return -1;
    }
    char line[128] = {};
    bool got = std::fgets(line, sizeof line, p) != nullptr;
    // pclose waits for the program to end and gives its exit status, so it must run even when no
    // line was read. A printed number counts only if the program also ended with status 0.
    int status = pclose(p);
    if (!got || status != 0) {
        *why = command + " failed";
        return -1;
    }
    // Parses the leading number of the first output line; text that is no number gives 0, for
    // which reference() reports no counters.
    return std::strtod(line, nullptr);
}

void reference(benchmark::State& state, const std::string& mode, double ours) {
    // The process id keeps two runs at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("ny_bench_save_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The write mode gets the records as JSON lines to build its objects from; the read mode gets
    // the bytes our encoder produced.
    std::string input = (dir / (mode == "bench-write" ? "in.jsonl" : "in.dat")).string();
    {
        // The inner block closes the stream, which flushes the file before the reference program
        // opens it.
        std::ofstream out(input, std::ios::binary);
        out << (mode == "bench-write" ? economy::vehiclesToJsonLines(vehicles()) : bytes());
    }
    std::string why;
    double ns = 0;
    for (auto _ : state) {
        ns = runReference(mode, input, &why);
        if (ns < 0) {
            state.SkipWithError(why.c_str());
            break;
        }
        // Manual time is in seconds, so the framework shows the program's own mean per call and
        // not the time taken to start Mono.
        state.SetIterationTime(ns * 1e-9);
    }
    std::filesystem::remove_all(dir);
    if (ns > 0) {
        state.counters["records"] = kVehicles;
        state.counters["reference_ms"] = ns * 1e-6;
        state.counters["ours_ms"] = ours * 1e-6;
        // Both are nanoseconds per call: 40 ms for the reference against 2 ms for ours gives 20.
        state.counters["x_faster"] = ns / ours;
    }
}

void BM_ReferenceWrite(benchmark::State& state) {
    if (oursWriteNs == 0) {
        oursWriteNs = meanNs([] { benchmark::DoNotOptimize(economy::encodeVehicles(vehicles()).size()); });
    }
    reference(state, "bench-write", oursWriteNs);
}

void BM_ReferenceRead(benchmark::State& state) {
    if (oursReadNs == 0) {
        oursReadNs = meanNs([] { benchmark::DoNotOptimize(economy::decodeVehicles(bytes()).ok()); });
    }
    reference(state, "bench-read", oursReadNs);
}

}  // namespace

BENCHMARK(BM_OursWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursRead)->Unit(benchmark::kMillisecond);
// One iteration is enough, as the program already averages kReferenceRounds rounds itself.
BENCHMARK(BM_ReferenceWrite)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceRead)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
