#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace nytest {

struct RunResult {
    int status = -1;  // exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs the game's binary with these arguments (no shell), capturing both output streams.
inline RunResult runGame(const std::vector<std::string>& args) {
    auto dir = std::filesystem::temp_directory_path() / ("ny-run-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto outPath = dir / "out";
    auto errPath = dir / "err";
    pid_t pid = fork();
    if (pid == 0) {
        std::freopen(outPath.c_str(), "w", stdout);
        std::freopen(errPath.c_str(), "w", stderr);
        std::vector<char*> argv;
        std::string binary = NY_BINARY;
        argv.push_back(binary.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    int raw = 0;
    waitpid(pid, &raw, 0);
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readAll(outPath);
    r.err = readAll(errPath);
    std::filesystem::remove_all(dir);
    return r;
}

using TempDir = TempFolder;

}  // namespace nytest
