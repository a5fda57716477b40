#pragma once

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_folder.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <sys/wait.h>
#endif

namespace nytest {

// Runs a shell command line and returns its exit status (-1 when it did not exit normally),
// with its standard output in `output` when given. Under node, where the WebAssembly build's tests
// run and the C library starts no processes, node's own child processes run it.
inline int shell(const std::string& command, std::string* output = nullptr) {
#ifdef __EMSCRIPTEN__
    // Node's child process hands back the output as a string; it is copied here through a file.
    TempFolder scratch;
    std::string capture = output ? (scratch / "output").string() : std::string();
    // JavaScript: a === would come out of the preprocessor split in two.
    // clang-format off
    int status = EM_ASM_INT(
        {
            const out = UTF8ToString($1);
            const r = require("child_process").spawnSync("/bin/sh", ["-c", UTF8ToString($0)], {
                stdio: ["inherit", out ? "pipe" : "inherit", "inherit"],
                maxBuffer: 1 << 30
            });
            if (out) {
                require("fs").writeFileSync(out, r.stdout || "");
            }
            return r.status == null ? -1 : r.status;
        },
        command.c_str(), capture.c_str());
    // clang-format on
    if (output) {
        output->clear();
        if (FILE* f = std::fopen(capture.c_str(), "rb")) {
            char buffer[4096];
            while (size_t n = std::fread(buffer, 1, sizeof buffer, f)) {
                output->append(buffer, n);
            }
            std::fclose(f);
        }
    }
    return status;
#else
    if (!output) {
        int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return -1;
    }
    output->clear();
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output->append(buffer, n);
    }
    int raw = pclose(pipe);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
}

// An argument as one word of a shell line.
inline std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// Runs `program` (a command line of its own) with these arguments, each one word, and returns its
// exit status with its standard output and error.
inline int shellCaptured(const std::string& program, const std::vector<std::string>& args, std::string& out,
                         std::string& err) {
    TempFolder dir;
    std::string command = program;
    for (const std::string& a : args) {
        command += " " + shellQuoted(a);
    }
    command += " >" + shellQuoted((dir / "out").string()) + " 2>" + shellQuoted((dir / "err").string());
    int status = shell(command);
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    out = read(dir / "out");
    err = read(dir / "err");
    return status;
}

}  // namespace nytest
