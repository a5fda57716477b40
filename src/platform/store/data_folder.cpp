/*
 * Finds the game's data folder and does the file work in it. DataFolder::open resolves the path,
 * creates or checks the folder and sweeps up leftover temporary files; the member functions then
 * turn a plain name into a path through file() and use POSIX calls or the free writeFileAtomic.
 * That function ends by telling the one registered listener through noteDurableWrite. Damaged
 * files are moved or copied under an unused name picked by asideName. Temporary names carry the
 * writer's process id, which the sweep later reads to judge whether a file was abandoned. Failures
 * come back as return values with an optional message.
 */
#include "platform/store/data_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <utility>

#include "platform/core/log.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

std::string reason(int err) {
    return std::generic_category().message(err);
}

// Names come from outside; control characters are shown as '?' so a message stays one clean line.
std::string quoted(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    }
    return out + "\"";
}

// Closes a descriptor on every path out of a function.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closes now so that the error of close (which can report a failed write-back) is seen.
    int close() {
        int rc = ::close(fd_);
        // Forgotten even when close reports an error: a second close from the destructor could hit
        // an unrelated file that has been given the same number.
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

// A write may take only part of the bytes, so the view shrinks by what was accepted: of 10 bytes
// with 4 written, the next round offers the last 6. On false, errno still holds the reason for the
// caller.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A signal can interrupt the flush before it is done, so EINTR starts it again. For any other
// failure errno is left for the caller to read.
int fsyncRetrying(int fd) {
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// UTC, so names do not depend on the player's time zone, and year first, so they sort by age. The
// result has a resolution of one second, which is why asideName may still need a counter.
std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Looks at the entry itself rather than what a link points to, so a dangling symbolic link also
// counts as a taken name.
bool anyExists(const fs::path& dir, const std::string& name, std::span<const char* const> companions) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(dir / name, ec))) {
        return true;
    }
    for (const char* suffix : companions) {
        if (fs::exists(fs::symlink_status(dir / (name + suffix), ec))) {
            return true;
        }
    }
    return false;
}

// The writer's process id in a temporary file's name ".NAME.tmp-PID-N", or 0 when it is not one.
pid_t temporaryFileWriter(const std::string& name) {
    // Searches from the end because the target's own name may contain ".tmp-" too. For
    // ".save.dat.tmp-412-7" the digits start five characters after the match and run to the next
    // dash, giving 412.
    std::size_t at = name.rfind(".tmp-");
    if (name.empty() || name[0] != '.' || at == std::string::npos) {
        return 0;
    }
    std::size_t dash = name.find('-', at + 5);
    if (dash == std::string::npos || dash == at + 5) {
        return 0;
    }
    long long pid = 0;
    for (std::size_t i = at + 5; i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9' || pid > 1 << 30) {
            return 0;
        }
        pid = pid * 10 + (name[i] - '0');
    }
    return static_cast<pid_t>(pid);
}

// A local static is built on first use, so the path can be set or read without depending on the
// initialisation order of other files.
std::string& persistentDataPathStorage() {
    static std::string path;
    return path;
}

}  // namespace

const std::string& persistentDataPath() {
    return persistentDataPathStorage();
}

void setPersistentDataPath(std::string path) {
    persistentDataPathStorage() = std::move(path);
}

bool writeFileAtomic(const fs::path& path, std::string_view bytes, std::string* why) {
    auto fail = [why](std::string text) {
        if (why) {
            *why = std::move(text);
        }
        return false;
    };
    if (!path.has_filename()) {
        return fail("cannot write " + path.string() + ": not a file path");
    }
    fs::path dir = path.parent_path();
    if (dir.empty()) {
        // A bare file name has no parent path, and the folder is opened by name further down to
        // flush it.
        dir = ".";
    }

    // The temporary file lives in the target's folder: rename is atomic only within one file system.
    static std::atomic<unsigned> counter{0};
    fs::path temp;
    int fd = -1;
    // Only a name that already exists is worth another try, for instance one left by an earlier
    // process with the same id. Any other error would repeat, so it ends the loop. The counter is
    // shared by all calls in the process, so two writers never try the same name, short of it
    // wrapping round.
    for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
        temp = dir / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                      std::to_string(counter.fetch_add(1)));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        return fail("cannot create a temporary file in " + dir.string() + " to replace " + path.string() +
                    ": " + reason(errno));
    }
    FileHandle file(fd);
    // The error number comes in as a value because close and unlink below can overwrite errno
    // before the message is built.
    auto failRemovingTemp = [&](const std::string& what, int err) {
        file.close();
        ::unlink(temp.c_str());
        return fail("cannot write " + path.string() + ": " + what + ": " + reason(err));
    };

    // A replaced file keeps its permissions.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(file.get(), old.st_mode & 07777);
    }
    if (!writeAll(file.get(), bytes)) {
        return failRemovingTemp("writing the temporary file failed", errno);
    }
    // The data must reach the device before the rename. In the other order a crash could leave the
    // final name pointing at content that was never written.
    if (fsyncRetrying(file.get()) != 0) {
        return failRemovingTemp("flushing the temporary file failed", errno);
    }
    // Closed by hand to see its error. The handle has given up the descriptor by then, so the
    // failure paths from here on only unlink the temporary file and do not use failRemovingTemp.
    if (file.close() != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail("cannot write " + path.string() + ": closing the temporary file failed: " + reason(err));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail("cannot replace " + path.string() + ": " + reason(err));
    }

    // Without this the rename could be lost in a power cut even though the data blocks are on disk.
    FileHandle folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The rename has happened by this point, so a false return from here on does not mean that the
    // old content is still there.
    if (folder.get() < 0) {
        return fail("wrote " + path.string() + " but cannot open its folder to flush it: " + reason(errno));
    }
    // Some file systems cannot flush a folder; their renames are as durable as they get.
    if (fsyncRetrying(folder.get()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        // The listener is told despite the failure, since the file does hold the new content.
        noteDurableWrite();
        return fail("wrote " + path.string() + " but flushing its folder failed: " + reason(errno));
    }
    noteDurableWrite();
    return true;
}

namespace {

std::function<void()>& durableWriteListener() {
    static std::function<void()> listener;
    return listener;
}

}  // namespace

void setDurableWriteListener(std::function<void()> listener) {
    durableWriteListener() = std::move(listener);
}

void noteDurableWrite() {
    // Calling an empty std::function throws, and with no listener set that is the normal state.
    if (durableWriteListener()) {
        durableWriteListener()();
    }
}

namespace {

// One name has to suit the file and all its companions, so a candidate is dropped when any of them
// is taken. If "save.dat.damaged-T" exists, or exists with a companion's suffix,
// "save.dat.damaged-T-1" is tried, then "-2" and so on.
std::string asideName(const fs::path& file, std::span<const char* const> companions) {
    fs::path dir = file.parent_path();
    std::string base = file.filename().string() + ".damaged-" + timestamp();
    std::string name = base;
    for (int n = 1; anyExists(dir, name, companions); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

}  // namespace

// Leaves the original untouched and writes the bytes the caller already read, so the copy shows
// the file as it was found even if it changes meanwhile. The write goes through writeFileAtomic,
// which also fills in the reason on failure.
std::optional<std::string> copyAside(const fs::path& file, std::string_view bytes, std::string* why) {
    std::string name = asideName(file, {});
    if (!writeFileAtomic(file.parent_path() / name, bytes, why)) {
        return std::nullopt;
    }
    return name;
}

std::optional<std::string> setAside(const fs::path& file, std::string* why,
                                    std::span<const char* const> companions) {
    fs::path dir = file.parent_path();
    std::string name = asideName(file, companions);
    std::error_code ec;
    fs::rename(file, dir / name, ec);
    if (ec) {
        if (why) {
            *why = "cannot rename it to " + name + ": " + ec.message();
        }
        return std::nullopt;
    }
    for (const char* suffix : companions) {
        // The suffix is appended to the full old name and again to the new one: with the suffix
        // "-wal", "store.db-wal" becomes "store.db.damaged-T-wal" and still matches its main file.
        // A companion that does not exist is skipped.
        fs::path companion = file.string() + suffix;
        if (!fs::exists(fs::symlink_status(companion, ec))) {
            continue;
        }
        fs::rename(companion, dir / (name + suffix), ec);
        if (ec) {
            if (why) {
                *why = "cannot rename " + companion.filename().string() + " beside it: " + ec.message();
            }
            return std::nullopt;
        }
    }
    return name;
}

// Uses the overloads that report errors instead of throwing: a folder that cannot be listed ends
// the loop with the count so far. A writer counts as gone only when signal 0, which checks for a
// process without disturbing it, reports that there is none; a refusal for lack of permission
// means it exists. Files bearing this process's own id are judged by age alone.
int removeStaleTemporaryFiles(const fs::path& dir) {
    int removed = 0;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        pid_t writer = temporaryFileWriter(name);
        std::error_code fec;
        if (writer <= 0 || !it->is_regular_file(fec)) {
            continue;
        }
        // A running process with that id may be a game writing it (or an unrelated process that
        // took the id over): only age then tells a leftover from a write in progress.
        bool writerGone = writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH;
        fs::file_time_type written = it->last_write_time(fec);
        // When the time cannot be read the file does not count as old, so a doubtful case is kept.
        bool old = !fec && now - written > std::chrono::hours(1);
        if ((writerGone || old) && fs::remove(it->path(), fec)) {
            ++removed;
        }
    }
    return removed;
}

// Tries the explicit folder, then XDG_DATA_HOME, then HOME, and uses the first usable one without
// checking that it exists. Empty variables count as unset.
std::optional<fs::path> DataFolder::resolve(const fs::path& explicitDir, FileError* error) {
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (!explicitDir.empty()) {
        base = explicitDir;
    } else if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        // A relative XDG_DATA_HOME is invalid by its own convention and is ignored.
        base = fs::path(xdg) / "nitroyard";
    } else if (home && *home) {
        base = fs::path(home) / ".local" / "share" / "nitroyard";
    } else {
        if (error) {
            *error = {FileErrorKind::NoFolder,
                      {},
                      "no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR"};
        }
        return std::nullopt;
    }
    std::error_code ec;
    fs::path absolute = fs::absolute(base, ec);
    if (ec) {
        if (error) {
            *error = {FileErrorKind::NoFolder, base,
                      "cannot resolve the data folder " + base.string() + ": " + ec.message()};
        }
        return std::nullopt;
    }
    // Tidies the path as text only, without following links: "data/../save" started from "/games"
    // becomes "/games/save".
    return absolute.lexically_normal();
}

std::optional<DataFolder> DataFolder::open(const fs::path& explicitDir, FileError* error, Access access) {
    std::optional<fs::path> where = resolve(explicitDir, error);
    if (!where) {
        return std::nullopt;
    }
    auto fail = [&](std::string message) -> std::optional<DataFolder> {
        if (error) {
            *error = {FileErrorKind::NoFolder, *where, std::move(message)};
        }
        return std::nullopt;
    };
    std::error_code ec;
    // A missing folder is no failure here: its status simply says it does not exist, and it is
    // created below.
    fs::file_status status = fs::status(*where, ec);
    if (fs::exists(status) && !fs::is_directory(status)) {
        return fail("the data folder " + where->string() + " exists but is not a folder");
    }
    // Reading needs no write access: the stored values of a read-only folder can still be listed.
    if (access == Access::Read && fs::is_directory(status) && ::access(where->c_str(), W_OK | X_OK) != 0 &&
        ::access(where->c_str(), R_OK | X_OK) == 0) {
        // Returns before the creation and the sweep, both of which need write access.
        return DataFolder(*where, false);
    }
    // Read access also gets here when the folder is missing or can be written; it is then created
    // and swept as for ReadWrite, and writable() is true. An existing folder is not an error for
    // this call.
    fs::create_directories(*where, ec);
    if (ec) {
        return fail("cannot create the data folder " + where->string() + ": " + ec.message());
    }
    // Creating and renaming entries takes both write and search permission on the folder, so both
    // are asked for together.
    if (::access(where->c_str(), W_OK | X_OK) != 0) {
        return fail("the data folder " + where->string() + " cannot be written: " + reason(errno));
    }
    if (int removed = removeStaleTemporaryFiles(*where)) {
        log::info("store", "removed " + std::to_string(removed) + " temporary file" +
                               (removed == 1 ? "" : "s") + " left in " + where->string() +
                               " by saves that were cut short");
    }
    return DataFolder(*where, true);
}

bool DataFolder::isPlainName(std::string_view name) {
    // The length 3 is spelled out because the set ends in a NUL character, which a plain literal
    // would lose. A name with a NUL inside would be cut short by the system calls and reach a
    // different file. "a/b" is refused, while "..data" is a plain name and passes.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Other members get their paths here, so the name check applies to them too. It says nothing about
// whether the file exists.
std::optional<fs::path> DataFolder::file(std::string_view name, FileError* error) const {
    if (!isPlainName(name)) {
        if (error) {
            *error = {FileErrorKind::BadName, path_,
                      quoted(name) + " is not a plain file name inside the data folder " + path_.string()};
        }
        return std::nullopt;
    }
    return path_ / fs::path(std::string(name));
}

// A refused name simply counts as absent. Links are followed, and a subfolder of that name also
// gives true.
bool DataFolder::exists(std::string_view name) const {
    std::optional<fs::path> p = file(name);
    std::error_code ec;
    return p && fs::exists(*p, ec);
}

std::optional<std::string> DataFolder::readFile(std::string_view name, FileError* error) const {
    std::optional<fs::path> p = file(name, error);
    if (!p) {
        return std::nullopt;
    }
    auto fail = [&](FileErrorKind kind, std::string message) -> std::optional<std::string> {
        if (error) {
            *error = {kind, *p, std::move(message)};
        }
        return std::nullopt;
    };
    FileHandle fd(::open(p->c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        // Saved at once, since building the message may allocate and change errno.
        int err = errno;
        return fail(err == ENOENT ? FileErrorKind::NotFound : FileErrorKind::ReadFailed,
                    "cannot open " + p->string() + ": " + reason(err));
    }
    struct stat st {};
    // Asks about the open descriptor rather than the path, so the check concerns the very file
    // being read even if the name is replaced meanwhile. Opening a folder for reading succeeds,
    // and it is the regular-file test that turns it away.
    if (::fstat(fd.get(), &st) != 0) {
        return fail(FileErrorKind::ReadFailed, "cannot read " + p->string() + ": " + reason(errno));
    }
    if (!S_ISREG(st.st_mode)) {
        return fail(FileErrorKind::ReadFailed, "cannot read " + p->string() + ": not a regular file");
    }
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(FileErrorKind::ReadFailed, "cannot read " + p->string() + ": " + reason(errno));
        }
        if (n == 0) {
            break;
        }
        // Counts bytes actually read instead of relying on the reported size, so a file that grows
        // during the read is still stopped. Exactly 64 MiB passes; one byte more fails, before it
        // is appended.
        if (bytes.size() + static_cast<std::size_t>(n) > kMaxReadBytes) {
            return fail(FileErrorKind::ReadFailed, "cannot read " + p->string() + ": larger than " +
                                                       std::to_string(kMaxReadBytes >> 20) + " MiB");
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    // An empty file gives an empty string, which callers must tell apart from nullopt, the sign of
    // failure.
    return bytes;
}

bool DataFolder::writeFileAtomic(std::string_view name, std::string_view bytes, FileError* error) const {
    std::optional<fs::path> p = file(name, error);
    if (!p) {
        return false;
    }
    std::string why;
    // The qualifier is needed: inside the class the plain name finds this member and hides the
    // free function.
    if (!platform::writeFileAtomic(*p, bytes, &why)) {
        if (error) {
            *error = {FileErrorKind::WriteFailed, *p, why};
        }
        return false;
    }
    return true;
}

}  // namespace platform
