#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class FileErrorKind {
    BadName,      // not a plain file name inside the folder ("..", a separator, an absolute path)
    NotFound,     // no such file
    ReadFailed,   // exists but cannot be read, is not a regular file, or is too large
    WriteFailed,  // cannot be written or replaced
    NoFolder,     // the data folder cannot be found, created or written
};

struct FileError {
    FileErrorKind kind = FileErrorKind::ReadFailed;
    std::filesystem::path path;  // the file or folder concerned
    std::string message;         // a whole sentence naming the path and the reason
};

// Replaces the file at `path` so that a crash at any moment leaves either the old or the new
// content: the bytes go to a temporary file beside it, are flushed to the device, renamed over
// the target, and the folder is flushed so the rename itself is durable. On failure returns
// false with the reason in `why` (when given) and leaves no temporary file behind; when only the
// final flush of the folder fails, the new content is already in place.
bool writeFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* why);

// Told after each write the stores have made durable (a committed change of the preference store,
// a file replaced whole). A browser keeps files in memory until they are copied to its own storage:
// its front end copies them then. Main thread only; none by default.
void setDurableWriteListener(std::function<void()> listener);
// Called by the stores after such a write.
void noteDurableWrite();

// Renames a damaged file to "<name>.damaged-<UTC time>" beside it (with "-N" added when that name
// is taken), so that nothing a player had is ever deleted. Files named `companions` (the file's
// name plus each suffix) move with it and keep their suffix. Returns the new name, or nullopt
// with the reason in `why`.
std::optional<std::string> setAside(const std::filesystem::path& file, std::string* why,
                                    std::span<const char* const> companions = {});

// Writes `bytes` (a copy of `file` as it was found) beside it as "<name>.damaged-<UTC time>", named
// as setAside names, for a file that must stay in use. Returns the new name, or nullopt with the
// reason in `why`.
std::optional<std::string> copyAside(const std::filesystem::path& file, std::string_view bytes,
                                     std::string* why);

// Removes what killed saves left behind in `dir`: temporary files of writeFileAtomic whose
// writing process no longer runs, or that are older than an hour. Returns how many went.
int removeStaleTemporaryFiles(const std::filesystem::path& dir);

// The data folder's path as the game builds file paths from it ("DIR" + "/vehiclesInfo.dat"); empty
// until the runner has opened the folder. Main thread only.
const std::string& persistentDataPath();
void setPersistentDataPath(std::string path);

// The game's persistent data folder (preference store, save file, debug log, analytics), and the
// file operations the game performs in it. Every name is a plain file name inside the folder;
// names that would lead out of it are refused.
class DataFolder {
public:
    // Largest file readFile returns; the game's files are far smaller, so anything bigger is bad.
    static constexpr std::uintmax_t kMaxReadBytes = 64u << 20;

    enum class Access {
        ReadWrite,  // the folder must be writable (the game and every command that writes)
        Read,       // a folder that exists but cannot be written is opened for reading only
    };

    // Resolves the folder (`explicitDir` when not empty, else $XDG_DATA_HOME/nitroyard, else
    // ~/.local/share/nitroyard), creates it with its parents and checks that it can be written.
    static std::optional<DataFolder> open(const std::filesystem::path& explicitDir,
                                          FileError* error = nullptr, Access access = Access::ReadWrite);

    // Where open would put the folder, without touching the disk.
    static std::optional<std::filesystem::path> resolve(const std::filesystem::path& explicitDir,
                                                        FileError* error = nullptr);

    // True for names that stay inside the folder: not empty, not "." or "..", no separator.
    static bool isPlainName(std::string_view name);

    const std::filesystem::path& path() const { return path_; }
    // False for a folder opened for reading that the process cannot write.
    bool writable() const { return writable_; }

    // The full path of a file in the folder, for code that opens it itself (the log's append).
    std::optional<std::filesystem::path> file(std::string_view name, FileError* error = nullptr) const;

    bool exists(std::string_view name) const;
    std::optional<std::string> readFile(std::string_view name, FileError* error = nullptr) const;
    bool writeFileAtomic(std::string_view name, std::string_view bytes, FileError* error = nullptr) const;

private:
    DataFolder(std::filesystem::path path, bool writable) : path_(std::move(path)), writable_(writable) {}

    std::filesystem::path path_;
    bool writable_ = true;
};

}  // namespace platform
