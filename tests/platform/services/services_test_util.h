/*
 * Shared helpers for the service tests: stepping a world by a length of time and collecting log
 * lines by category. A capture registers a sink when built and removes it when destroyed, so it
 * must outlive the calls whose lines a test wants to read.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "support/temp_folder.h"

namespace servicestest {

constexpr float kFrame = 1.0f / 60.0f;

// Steps the world frame by frame for `seconds` of unscaled time.
inline void stepFor(platform::World& world, float seconds) {
    // Rounds to the nearest frame, as the float quotient may land just under a whole number: one
    // second gives 60 frames, not 59.
    int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
        world.step(kFrame);
    }
}

// The log lines of some categories, while it lives.
class LogCapture {
public:
    explicit LogCapture(std::vector<std::string> categories) : categories_(std::move(categories)) {
        platform::log::setStderr(false);
        id_ = platform::log::addSink([this](const platform::log::Line& line) {
            for (const std::string& c : categories_) {
                if (line.category == c) {
                    lines.push_back(line.message);
                }
            }
        });
    }
    ~LogCapture() {
        platform::log::removeSink(id_);
        platform::log::setStderr(true);
    }
    // The sink holds a pointer to this object, so a copy would remove the same sink twice.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool has(const std::string& text) const {
        for (const std::string& l : lines) {
            if (l.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> lines;

private:
    std::vector<std::string> categories_;
    int id_ = 0;
};

using TempDir = nytest::TempFolder;
using nytest::readAll;

}  // namespace servicestest
