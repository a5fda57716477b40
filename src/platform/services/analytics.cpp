/*
 * Records named events three ways: in the debug log, in memory and, once a folder is set, as JSON
 * lines in a file. An event is stamped with the UTC time, logged, appended to the file if there is
 * one, and then stored in the list that the lookup searches. An empty path stands for "no file".
 * File trouble ends in a log line and does not keep the event out of memory.
 */
#include "platform/services/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/store/data_folder.h"

namespace platform {
namespace {

// The fraction is the remainder of the milliseconds since the epoch, so 1250 ms gives second 1 and
// ".250". `tm_year` counts from 1900 and `tm_mon` from 0, hence the additions.
std::string utcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

// Quotes, backslashes and control characters are escaped, so a name cannot end the string early or
// break the one-object-a-line format. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text
// intact.
void appendJsonString(std::string& out, std::string_view s) {
    out += '"';
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20 || u == 0x7f) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", u);
                    out += esc;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// A single write may take only part of the bytes, so the loop goes on from `done`, and a call
// interrupted by a signal is repeated. On failure errno still holds the reason, which the caller
// reads.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string analyticsLine(const AnalyticsEvent& event) {
    std::string line = "{\"time\":";
    appendJsonString(line, event.time);
    line += ",\"name\":";
    appendJsonString(line, event.name);
    line += '}';
    return line;
}

void Analytics::setFolder(const DataFolder& folder, std::uintmax_t maxBytes) {
    FileError error;
    std::optional<std::filesystem::path> file = folder.file(kFileName, &error);
    if (!file) {
        log::warn("analytics", error.message);
        // Without a usable path, later events stay in memory, even if an earlier folder had
        // worked.
        file_.clear();
        return;
    }
    file_ = *file;
    maxBytes_ = maxBytes;
    // A new file starts with a clean record, so its first failure is logged.
    writeFailing_ = false;
}

void Analytics::clearFolder() {
    file_.clear();
}

void Analytics::customEvent(std::string_view name) {
    AnalyticsEvent event{utcNow(), std::string(name)};
    log::info("analytics", "custom event \"" + event.name + "\"");
    if (!file_.empty()) {
        append(event);
    }
    // Moving the event comes last because the log line and the append still read it.
    events_.push_back(std::move(event));
}

bool Analytics::sent(std::string_view name) const {
    for (const AnalyticsEvent& e : events_) {
        if (e.name == name) {
            return true;
        }
    }
    return false;
}

// One write of the whole line on an appending descriptor, so lines never interleave; a line torn
// by a crash is ended before the next one, so it spoils no other line.
void Analytics::append(const AnalyticsEvent& event) {
    const std::string line = analyticsLine(event) + '\n';
    struct stat before {};
    // The test counts the line about to be written. With a limit of 1000 bytes, a 950-byte file
    // takes a 50-byte line but is renamed before a 51-byte one. When the file does not exist yet,
    // stat fails and the step is skipped.
    if (::stat(file_.c_str(), &before) == 0 &&
        static_cast<std::uintmax_t>(before.st_size) + line.size() > maxBytes_) {
        // The full file becomes the one older copy; should the rename fail, the file grows on.
        std::error_code ec;
        std::filesystem::rename(file_, file_.string() + ".1", ec);
    }
    // Opened for reading too, because the last byte is read back below.
    int fd = ::open(file_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    int why = errno;
    bool ok = fd >= 0;
    if (ok) {
        std::string bytes;
        struct stat st {};
        // Starting as a line end means an empty file, or a failed read, adds no extra blank line.
        char last = '\n';
        if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 &&
            last != '\n') {
            bytes += '\n';
        }
        bytes += line;
        ok = writeAll(fd, bytes);
        // Saved before the close, which may change errno.
        why = errno;
        ::close(fd);
    }
    if (!ok && !writeFailing_) {
        log::warn("analytics", "cannot append to " + file_.string() + ": " + std::strerror(why));
    }
    writeFailing_ = !ok;
}

Analytics& analytics(World& world) {
    return world.service<Analytics>();
}

void setAnalytics(World& world, std::shared_ptr<Analytics> analytics) {
    world.setService<Analytics>(std::move(analytics));
}

}  // namespace platform
