#include "platform/store/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>

namespace platform {

namespace {

std::string reason(int err) {
    return std::generic_category().message(err);
}

// The holder's process id as it wrote it; empty when the file holds none yet (the holder may be
// between taking the lock and writing its id).
std::string holderOf(int fd) {
    char text[32] = {};
    ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string id;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
        id += text[i];
    }
    return id;
}

}  // namespace

FolderLock::Result FolderLock::acquire(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    Result result;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        result.message = "cannot lock the data folder " + folder.string() + ": cannot open " + file.string() +
                         ": " + reason(errno);
        return result;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        int err = errno;
        if (err == EWOULDBLOCK) {
            std::string id = holderOf(fd);
            result.status = Status::InUse;
            result.message = "the data folder " + folder.string() + " is in use by another copy of the game" +
                             (id.empty() ? std::string() : " (process " + id + ")") +
                             "; close it first, or pass another --data-dir";
        } else {
            result.message = "cannot lock the data folder " + folder.string() + ": " + reason(err);
        }
        ::close(fd);
        return result;
    }
    // Only for the message of a refused start; the lock itself is what counts.
    std::string id = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t written = ::pwrite(fd, id.data(), id.size(), 0);
    }
    result.status = Status::Held;
    result.lock.reset(new FolderLock(fd));
    return result;
}

FolderLock::~FolderLock() {
    // Closing the descriptor releases the lock; the file stays for the next holder.
    ::close(fd_);
}

}  // namespace platform
