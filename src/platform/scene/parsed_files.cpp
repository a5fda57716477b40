#include "platform/scene/parsed_files.h"

#include <system_error>

namespace platform::scene {

bool ParsedFiles::stampOf(const std::filesystem::path& full, Stamp& out) {
    std::error_code ec;
    out.size = std::filesystem::file_size(full, ec);
    if (ec) {
        return false;
    }
    out.written = std::filesystem::last_write_time(full, ec);
    return !ec;
}

std::shared_ptr<const JsonTree> ParsedFiles::find(const std::filesystem::path& full) {
    Stamp now;
    if (!stampOf(full, now)) {
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    auto it = trees_.find(full.native());
    if (it == trees_.end() || !(it->second.stamp == now)) {
        return nullptr;
    }
    return it->second.tree;
}

void ParsedFiles::keep(const std::filesystem::path& full, std::shared_ptr<const JsonTree> tree) {
    Stamp now;
    if (!stampOf(full, now)) {
        return;
    }
    // A file written moments ago may be written again within the same tick of the file system's
    // clock, at the same size: its stamp would not show the change, so it is not kept yet.
    if (now.written > std::filesystem::file_time_type::clock::now() - kSettled) {
        return;
    }
    std::lock_guard lock(mutex_);
    trees_[full.native()] = Entry{now, std::move(tree)};
}

bool ParsedFiles::resolved(std::string_view relative, std::filesystem::path& out) {
    std::lock_guard lock(mutex_);
    auto it = paths_.find(relative);
    if (it == paths_.end()) {
        return false;
    }
    out = it->second;
    return true;
}

void ParsedFiles::keepResolved(std::string_view relative, const std::filesystem::path& full) {
    std::lock_guard lock(mutex_);
    paths_.emplace(std::string(relative), full);
}

}  // namespace platform::scene
