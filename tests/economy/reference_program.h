#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "economy/vehicle_info.h"
#include "support/shell.h"
#include "support/temp_folder.h"

// The reference program of tests/economy/reference/ (the standard binary formatter under Mono),
// which CMake builds into the build folder when mcs and mono are installed.
namespace reference {

// Why the reference cannot run here, or empty when it can.
inline std::string unavailable() {
    std::string exe = NY_NRBF_REFERENCE_EXE, mono = NY_NRBF_MONO;
    if (exe.empty() || mono.empty()) {
        return "mcs or mono was not found when CMake configured this build; run scripts/setup "
               "(it installs mono-mcs, mono-runtime and libmono-system-runtime-serialization4.0-cil) and "
               "configure again";
    }
    if (!std::filesystem::exists(exe) || !std::filesystem::exists(mono)) {
        return "the reference program " + exe + " or " + mono +
               " is missing; build the target nrbf_reference";
    }
    return {};
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which has
// to be the test body.
#define NY_REQUIRE_REFERENCE()                                          \
    do {                                                                \
        if (std::string why = reference::unavailable(); !why.empty()) { \
            GTEST_SKIP() << why;                                        \
        }                                                               \
    } while (0)

using TempDir = nytest::TempFolder;

inline std::string readFile(const std::filesystem::path& p) {
    return nytest::readAll(p);
}

inline void writeFile(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Run {
    // Stays -1 until run() stores what std::system returned; 0 means the program ran and
    // succeeded.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `mono reference.exe ARGS...` and collects its output.
inline Run run(const std::vector<std::string>& args) {
    Run r;
    r.status = nytest::shellCaptured(
        nytest::shellQuoted(NY_NRBF_MONO) + " " + nytest::shellQuoted(NY_NRBF_REFERENCE_EXE), args, r.out,
        r.err);
    return r;
}

}  // namespace reference
