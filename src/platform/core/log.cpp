/*
 * Formats each log line once and hands it to standard error, the file, the in-memory history and
 * the sinks, in that order. The public functions share one State, and the level functions differ
 * just in what they pass to write. setFile opens the file and counts its bytes, write adds to that
 * count, and rotate swaps the file once the count passes the limit.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

namespace platform::log {
namespace {

struct State {
    std::FILE* file = nullptr;
    std::string path;
    std::uintmax_t bytes = 0;  // in the file so far
    std::uintmax_t maxBytes = kMaxFileBytes;
    bool toStderr = true;
    std::vector<std::string> history;
    std::map<int, std::function<void(const Line&)>> sinks;
    int nextSink = 1;
};

// Built on first use, so a line logged during static initialisation of another source file finds
// it ready.
State& state() {
    static State s;
    return s;
}

const char* levelName(Level level) {
    switch (level) {
        case Level::Info:
            return "info";
        case Level::Warn:
            return "warn";
        case Level::Error:
            return "error";
    }
    return "info";
}

// The full file becomes the one older copy; a failed rename leaves the file growing rather than
// losing lines.
void rotate(State& s) {
    // Closed before the rename because some platforms refuse to rename an open file. If the
    // reopening fails, file is null and write skips it from then on.
    std::fclose(s.file);
    std::error_code ec;
    std::filesystem::rename(s.path, s.path + ".1", ec);
    s.file = std::fopen(s.path.c_str(), "a");
    s.bytes = 0;
    if (s.file && ec) {
        s.bytes = static_cast<std::uintmax_t>(std::ftell(s.file));
        // Allows another kMaxFileBytes before the next attempt, so a rename that fails is not
        // retried on every later line.
        s.maxBytes = s.bytes + kMaxFileBytes;
    }
}

void write(Level level, std::string_view category, std::string_view message) {
    State& s = state();
    std::string text;
    text.reserve(category.size() + message.size() + 16);
    text.append("[").append(levelName(level)).append("] ").append(category).append(": ").append(message);
    if (s.toStderr) {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    if (s.file) {
        std::fprintf(s.file, "%s\n", text.c_str());
        // Flushed per line so that the last lines before a crash reach the file.
        std::fflush(s.file);
        // The extra byte is the newline, which is not part of text.
        s.bytes += text.size() + 1;
        if (s.bytes > s.maxBytes) {
            rotate(s);
        }
    }
    s.history.push_back(std::move(text));
    if (!s.sinks.empty()) {
        // Built from the arguments, since text has been moved into the history by now. Sinks get
        // the bare message without the "[level] category: " prefix.
        Line line{level, std::string(category), std::string(message)};
        for (auto& [id, sink] : s.sinks) {
            sink(line);
        }
    }
}

}  // namespace

void info(std::string_view category, std::string_view message) {
    write(Level::Info, category, message);
}
void warn(std::string_view category, std::string_view message) {
    write(Level::Warn, category, message);
}
void error(std::string_view category, std::string_view message) {
    write(Level::Error, category, message);
}
void game(std::string_view message) {
    write(Level::Info, "game", message);
}

bool setFile(const std::string& path, std::string* why, std::uintmax_t maxBytes) {
    State& s = state();
    // The old file is closed before the new one is tried, so after a failed open there is no log
    // file at all.
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    s.path = path;
    s.maxBytes = maxBytes;
    if (path.empty()) {
        return true;
    }
    s.file = std::fopen(path.c_str(), "a");
    if (!s.file) {
        if (why) {
            *why = "cannot open " + path + " for appending";
        }
        return false;
    }
    std::fseek(s.file, 0, SEEK_END);
    long at = std::ftell(s.file);
    s.bytes = at > 0 ? static_cast<std::uintmax_t>(at) : 0;
    // A file left over the limit by an earlier run is rotated before the first new line.
    if (s.bytes > s.maxBytes) {
        rotate(s);
    }
    return true;
}

void setStderr(bool on) {
    state().toStderr = on;
}

bool contains(std::string_view text) {
    // The history holds formatted lines, so a search can also match the prefix, such as "[warn]
    // engine".
    for (const std::string& line : state().history) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void clearHistory() {
    state().history.clear();
}

int addSink(std::function<void(const Line&)> sink) {
    State& s = state();
    int id = s.nextSink++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void removeSink(int id) {
    state().sinks.erase(id);
}

}  // namespace platform::log
