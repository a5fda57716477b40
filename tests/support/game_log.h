#pragma once

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace nytest {

// Collects the log lines of one category (by default the game's own, "game") while it lives, with
// standard error quiet.
class GameLog {
public:
    explicit GameLog(std::string category = "game") {
        platform::log::setStderr(false);
        sink_ = platform::log::addSink([this, category](const platform::log::Line& line) {
            if (line.category == category) {
                lines.push_back(line.message);
            }
        });
    }
    ~GameLog() {
        platform::log::removeSink(sink_);
        platform::log::setStderr(true);
    }
    GameLog(const GameLog&) = delete;
    GameLog& operator=(const GameLog&) = delete;

    // A line containing `part` was logged.
    bool contains(const std::string& part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> lines;

private:
    int sink_ = 0;
};

}  // namespace nytest
