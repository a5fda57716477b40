#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace storetest {

using nytest::readAll;
using nytest::TempFolder;

// In a forked child: every write that would grow a file fails from now on, as on a full disk
// (a file size limit of 0; the signal it raises is ignored). Returns the limit to give back.
inline rlim_t fillTheDisk() {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{0, 0};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t before = limit.rlim_cur;
    limit.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return before;
}

// The disk has room again.
inline void makeRoom(rlim_t limitBefore) {
    rlimit limit{0, 0};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limitBefore;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

inline void writeRaw(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::set<std::string> namesIn(const std::filesystem::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Runs `writer` in a child process that reports each finished write as one line on a pipe,
// kills it with SIGKILL once `killAfter` lines have arrived, and returns every complete line the
// child printed (also those still in the pipe). `killedBySignal` tells whether the child was
// still running when it was killed, i.e. whether the kill really hit the middle of the stream.
inline std::vector<std::string> killMidStream(
    const std::function<void(const std::function<void(const std::string&)>&)>& writer, std::size_t killAfter,
    bool* killedBySignal) {
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        int out = fds[1];
        writer([out](const std::string& line) {
            std::string text = line + "\n";
            if (::write(out, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
                ::_exit(4);
            }
        });
        ::_exit(3);
    }
    ::close(fds[1]);
    std::vector<std::string> lines;
    std::string pending;
    bool killed = false;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t eol; (eol = pending.find('\n')) != std::string::npos;) {
            lines.push_back(pending.substr(0, eol));
            pending.erase(0, eol + 1);
        }
        if (!killed && lines.size() >= killAfter) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    *killedBySignal = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return lines;
}

// Sets an environment variable for the life of the object (nullptr: unset) and restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        set(value);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }
    void set(const char* value) {
        if (value) {
            ::setenv(name_.c_str(), value, 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace storetest
