/*
 * Maps relative asset paths to files inside one folder and reads text files from disk. A world's
 * folder is built on demand from its AssetLibrary and rebuilt when that library is exchanged, so
 * setting a new root only swaps the library. Paths that pass every check in resolve are
 * remembered, and later requests for them skip the checks.
 */
#include "platform/scene/assets_folder.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/core/asset.h"
#include "platform/core/world.h"

namespace platform::scene {
namespace {

// Compares whole path components rather than characters, so /data/assets2 does not count as inside
// /data/assets. The folder itself does.
bool isInside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) {
            continue;  // a trailing separator of the folder
        }
        if (i == inner.end() || *i != *o) {
            return false;
        }
    }
    return true;
}

}  // namespace

AssetsFolder::AssetsFolder(std::filesystem::path root)
    : AssetsFolder(std::make_shared<AssetLibrary>(root.string())) {}

// The class must declare root_ ahead of library_: members are initialised in declaration order,
// and library_ moves away the pointer that root_ reads.
AssetsFolder::AssetsFolder(std::shared_ptr<AssetLibrary> library)
    : root_(library->root()), library_(std::move(library)), parsed_(std::make_shared<ParsedFiles>()) {
    std::error_code ec;
    canonical_ = std::filesystem::weakly_canonical(std::filesystem::absolute(root_, ec), ec);
    if (ec) {
        // If the disk cannot be consulted, the path is only tidied as text.
        canonical_ = root_.lexically_normal();
    }
}

bool AssetsFolder::resolve(std::string_view relative, std::filesystem::path& out, std::string& why) const {
    if (relative.empty()) {
        why = "expected a path relative to the assets folder, found an empty string";
        return false;
    }
    if (parsed_->resolved(relative, out)) {
        return true;
    }
    if (relative.find('\0') != std::string_view::npos || relative.find('\\') != std::string_view::npos) {
        why = "expected a path with '/' separators, found \"" + std::string(relative) + "\"";
        return false;
    }
    std::filesystem::path rel{std::string(relative)};
    // On Windows, "/x" and "C:x" are not absolute by the library's definition, so the leading
    // slash and the root name are tested as well.
    if (rel.is_absolute() || rel.has_root_name() || relative.front() == '/') {
        why = "expected a path relative to the assets folder, found the absolute path \"" +
              std::string(relative) + "\"";
        return false;
    }
    for (const auto& part : rel) {
        // Refused even where the path would stay inside, as in "a/../b".
        if (part == "..") {
            why =
                "expected a path inside the assets folder, found \"..\" in \"" + std::string(relative) + "\"";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::path full = std::filesystem::weakly_canonical(canonical_ / rel, ec);
    // The text checks cannot see symbolic links; weakly_canonical follows them, so a link that
    // points elsewhere is caught here. It also accepts a file that does not exist yet.
    if (ec || !isInside(full, canonical_)) {
        why = "\"" + std::string(relative) + "\" leads out of the assets folder";
        return false;
    }
    out = full;
    parsed_->keepResolved(relative, full);
    return true;
}

namespace {

// The folder a world's scenes are read from, made from the world's assets library when first
// asked for or when the world was handed another library.
struct WorldFolder {
    std::optional<AssetsFolder> folder;
};

}  // namespace

const AssetsFolder& assetsFolder(World& world) {
    std::optional<AssetsFolder>& folder = world.service<WorldFolder>().folder;
    // The folder shares ownership of its library, so an equal address means the same library.
    // Rebuilding also starts with an empty set of remembered paths, and it ends the life of the
    // folder that earlier references named.
    if (!folder || &folder->library() != &assets(world)) {
        folder.emplace(world.sharedService<AssetLibrary>());
    }
    return *folder;
}

void setAssetsFolder(World& world, const std::filesystem::path& root) {
    // An unchanged root keeps the library and whatever was remembered with it.
    if (assetsFolder(world).root() != root) {
        setAssets(world, std::make_shared<AssetLibrary>(root.string()));
    }
}

// On failure `out` is untouched and the reason goes to `why`, which may be null. An empty file
// succeeds with an empty string.
bool readTextFile(const std::filesystem::path& path, std::string& out, std::string* why) {
    auto fail = [why](std::string text) {
        if (why) {
            *why = std::move(text);
        }
        return false;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return fail("the file cannot be read");
    }
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    // Checked before opening, so an oversized file is never read into memory. The shift by 20
    // turns bytes into MiB: 1048576 becomes 1.
    if (!ec && size > kMaxAssetFileBytes) {
        return fail("the file has " + std::to_string(size) + " bytes, more than the " +
                    std::to_string(kMaxAssetFileBytes >> 20) + " MiB an asset file may have");
    }
    // Binary mode keeps line endings as they are in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return fail("the file cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = std::move(text).str();
    return true;
}

}  // namespace platform::scene
