/*
 * Checks web links, remembers the accepted ones and passes them to the chosen opener. A link is
 * validated first, then recorded, and only then logged or sent to the desktop or browser. The
 * opener choice and the list of links are shared by the whole process, not kept per world. The
 * result tells whether a link was accepted, not whether something opened it.
 */
#include "platform/services/links.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/core/log.h"

namespace platform {
namespace {

// Counted in bytes and inclusive: 2048 passes, 2049 is refused.
constexpr size_t kMaxLinkLength = 2048;

// Until another opener is set, links are logged and nothing is started.
LinkOpener gOpener = LinkOpener::LogOnly;

std::vector<std::string>& opened() {
    static std::vector<std::string> links;
    return links;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

// A refused link as it may appear in the log: printable and short.
std::string printable(std::string_view url) {
    std::string out;
    for (char c : url.substr(0, 120)) {
        auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u >= 0x7f) ? '?' : c;
    }
    if (url.size() > 120) {
        out += "...";
    }
    return out;
}

#ifdef __EMSCRIPTEN__

// A new tab, cut off from the game's page (no way back to it through window.opener).
EM_JS(void, openInNewTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });

#else

// Gives the first executable match as a path, or an empty string. The search happens here, before
// any fork, so the child can call execv directly. Empty entries are skipped instead of meaning the
// current directory: "/a::/b" tries only /a and /b.
std::string findOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        size_t colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
        if (dir.empty()) {
            continue;
        }
        std::string candidate = (std::filesystem::path(dir) / program).string();
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

// Starts `program url` directly, detached by a double fork so that no child is left to reap.
bool spawnDetached(const std::string& program, const std::string& url) {
    // The argument strings are built before the fork, since allocating memory in the child would
    // not be async-signal-safe.
    std::string arg0 = "xdg-open";
    std::string arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t child = ::fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on: the game may run other threads.
        pid_t grandchild = ::fork();
        // The grandchild becomes the opened program. It reads from /dev/null instead of the game's
        // input, and descriptors from 3 up are closed so that it inherits none of the game's files
        // or sockets.
        if (grandchild == 0) {
            int devNull = ::open("/dev/null", O_RDWR);
            if (devNull >= 0) {
                ::dup2(devNull, STDIN_FILENO);
            }
            ::close_range(3, ~0U, 0);
            ::execv(program.c_str(), argv);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    // This waits only for the first child, which exits right after the second fork. True therefore
    // means the grandchild was created; a failed execv ends in exit code 127 there and is not seen
    // here.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

#endif

}  // namespace

void setLinkOpener(LinkOpener opener) {
    gOpener = opener;
}
LinkOpener linkOpener() {
    return gOpener;
}

bool isOpenableLink(std::string_view url) {
    if (url.empty() || url.size() > kMaxLinkLength) {
        return false;
    }
    size_t rest;
    if (startsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (startsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    // Only printable ASCII without spaces passes, so other characters must arrive percent-encoded.
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) {
            return false;
        }
    }
    size_t hostEnd = url.find_first_of("/?#", rest);
    std::string_view host =
        url.substr(rest, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - rest);
    return !host.empty() && host.front() != '@' && host.front() != ':';
}

bool openLink(std::string_view url) {
    if (!isOpenableLink(url)) {
        log::warn("links",
                  "refused to open \"" + printable(url) + "\": only http and https links are opened");
        return false;
    }
    std::string link(url);
    // Recorded before the opener is consulted, so the list is the same in headless and desktop
    // runs.
    opened().push_back(link);
    if (gOpener == LinkOpener::LogOnly) {
        log::info("links", "open link (headless, not opened): " + link);
        return true;
    }
#ifdef __EMSCRIPTEN__
    openInNewTab(link.c_str());
#else
    std::string program = findOnPath("xdg-open");
    if (program.empty()) {
        log::warn("links", "cannot open " + link + ": xdg-open was not found");
        // Still true: the link was accepted, and only the log tells that it could not be opened.
        return true;
    }
    if (!spawnDetached(program, link)) {
        log::warn("links", "cannot open " + link + ": xdg-open could not be started");
        return true;
    }
#endif
    log::info("links", "opened " + link);
    return true;
}

const std::vector<std::string>& openedLinks() {
    return opened();
}
void clearOpenedLinks() {
    opened().clear();
}

}  // namespace platform
