#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/scene/json_tree.h"

namespace platform::scene {

// The files of one assets folder as parsed the last time a load read them, and the paths that
// folder resolved. "Game Play" holds every level, so each load would otherwise parse megabytes of
// the same JSON again. A file is parsed anew when its size or modification time changed, so an
// edit shows on the next load; a file that did not parse is not kept.
class ParsedFiles {
public:
    // The tree of the file at `full`, parsed before and unchanged since, or null.
    std::shared_ptr<const JsonTree> find(const std::filesystem::path& full);
    void keep(const std::filesystem::path& full, std::shared_ptr<const JsonTree> tree);

    // Paths inside the folder that resolved before: their checks walk the disk through every link.
    bool resolved(std::string_view relative, std::filesystem::path& out);
    void keepResolved(std::string_view relative, const std::filesystem::path& full);

private:
    struct Stamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written{};
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        Stamp stamp;
        std::shared_ptr<const JsonTree> tree;
    };
    static constexpr std::chrono::seconds kSettled{2};
    static bool stampOf(const std::filesystem::path& full, Stamp& out);

    std::mutex mutex_;
    std::map<std::string, Entry, std::less<>> trees_;
    std::map<std::string, std::filesystem::path, std::less<>> paths_;
};

}  // namespace platform::scene
