#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// One game per data folder: an exclusive operating-system lock on the folder's lock file, held
// for as long as this object lives. The system drops it when the process ends in any way, a kill
// included, so a game that died never blocks the next start. The holder's process id is written
// into the file so a refused start can say who holds the folder.
class FolderLock {
public:
    static constexpr const char* kFileName = ".lock";

    enum class Status {
        Held,    // the lock is ours
        InUse,   // another process holds it; `message` names it
        Failed,  // the lock file cannot be made or locked (a read-only folder, say)
    };

    struct Result {
        Status status = Status::Failed;
        std::unique_ptr<FolderLock> lock;  // set when Held
        std::string message;               // a whole sentence when not Held
    };

    // Takes the lock of `folder` without waiting.
    static Result acquire(const std::filesystem::path& folder);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform
