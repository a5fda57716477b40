#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/shell.h"
#include "support/temp_folder.h"

namespace nytest {

struct RunResult {
    int status = -1;  // exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// The command that starts the game's binary in a shell line, through the build's emulator if any
// (a command line of its own: "node --no-experimental-fetch").
inline std::string binaryCommand() {
    std::string emulator = NY_EMULATOR;
    return (emulator.empty() ? "" : emulator + " ") + "'" + std::string(NY_BINARY) + "'";
}

// In a forked child: becomes the game's binary with these arguments (through the build's emulator
// if any); never returns.
[[noreturn]] inline void execGame(const std::vector<std::string>& args) {
    std::vector<std::string> all = args;
    std::string emulator = NY_EMULATOR;
    all.insert(all.begin(), NY_BINARY);
    if (!emulator.empty()) {
        all.insert(all.begin(), emulator);
    }
    std::vector<char*> argv;
    for (std::string& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

#ifndef __EMSCRIPTEN__
// Runs the game's binary with these arguments (no shell), capturing both output streams.
inline RunResult runGame(const std::vector<std::string>& args) {
    TempFolder dir;
    auto outPath = dir / "out";
    auto errPath = dir / "err";
    pid_t pid = fork();
    if (pid == 0) {
        std::freopen(outPath.c_str(), "w", stdout);
        std::freopen(errPath.c_str(), "w", stderr);
        execGame(args);
    }
    int raw = 0;
    waitpid(pid, &raw, 0);
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readAll(outPath);
    r.err = readAll(errPath);
    return r;
}
#else
// Under node: the same run through node's own child processes.
inline RunResult runGame(const std::vector<std::string>& args) {
    RunResult r;
    r.status = shellCaptured(binaryCommand(), args, r.out, r.err);
    return r;
}
#endif

using TempDir = TempFolder;

}  // namespace nytest
