#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The debug log: every line goes to standard error and, once a file is set, to log.txt in the
// data folder. The game's own fixed log texts pass through unchanged as the message.
namespace platform::log {

enum class Level { Info, Warn, Error };

struct Line {
    Level level = Level::Info;
    std::string category;  // "engine", "garage", ... ; "game" for the game's own fixed texts
    std::string message;
};

void info(std::string_view category, std::string_view message);
void warn(std::string_view category, std::string_view message);
void error(std::string_view category, std::string_view message);

// The game's debug log line: the text exactly as the game defines it.
void game(std::string_view message);

// Largest log file: past it the file becomes "<path>.1" (replacing the older copy) and a new one
// starts, so the log keeps the latest lines of a few runs and never fills the device.
inline constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

// Appends every later line to this file (created when missing). Empty path: standard error only.
// Returns false, with the reason in `why`, when the file cannot be opened.
bool setFile(const std::string& path, std::string* why = nullptr, std::uintmax_t maxBytes = kMaxFileBytes);

// Standard error output can be silenced (tests, benchmarks); capture and the file still see lines.
void setStderr(bool on);

// Every line written since the process started (or since clearHistory), for expect-log and tests.
bool contains(std::string_view text);
void clearHistory();

// A sink that sees every line; returns an id for removeSink. Tests use it to capture the log.
int addSink(std::function<void(const Line&)> sink);
void removeSink(int id);

}  // namespace platform::log
