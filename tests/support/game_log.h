#pragma once

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace nytest {

// Collects the game's own log lines (category "game") while it lives, with standard error quiet.
class GameLog {
public:
    GameLog() {
        platform::log::setStderr(false);
        sink_ = platform::log::addSink([this](const platform::log::Line& line) {
            if (line.category == "game") {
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

    std::vector<std::string> lines;

private:
    int sink_ = 0;
};

}  // namespace nytest
