#include "platform/store/wal_check.h"

#include <cstdint>

namespace platform {

namespace {

constexpr std::uint32_t kMagicLittle = 0x377f0682;  // checksums of little-endian words
constexpr std::uint32_t kMagicBig = 0x377f0683;     // checksums of big-endian words
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;

std::uint32_t bigEndian(std::string_view bytes, std::size_t at) {
    auto b = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

std::uint32_t word(std::string_view bytes, std::size_t at, bool big) {
    if (big) {
        return bigEndian(bytes, at);
    }
    auto b = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0);
}

// SQLite's running checksum over `length` bytes (a multiple of 8) from `at`.
void checksum(std::string_view bytes, std::size_t at, std::size_t length, bool big, std::uint32_t& s0,
              std::uint32_t& s1) {
    for (std::size_t i = at; i + 8 <= at + length; i += 8) {
        s0 += word(bytes, i, big) + s1;
        s1 += word(bytes, i + 4, big) + s0;
    }
}

}  // namespace

std::optional<std::string> walDamage(std::string_view wal) {
    if (wal.size() < kHeaderBytes) {
        return std::nullopt;
    }
    const std::uint32_t magic = bigEndian(wal, 0);
    if (magic != kMagicLittle && magic != kMagicBig) {
        return std::nullopt;  // not a log SQLite would read at all; it starts a new one
    }
    const bool big = magic == kMagicBig;
    const std::uint32_t pageSize = bigEndian(wal, 8);
    std::uint32_t s0 = 0;
    std::uint32_t s1 = 0;
    checksum(wal, 0, 24, big, s0, s1);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        return std::nullopt;
    }
    const std::size_t frameBytes = kFrameHeaderBytes + pageSize;
    const std::size_t frames = (wal.size() - kHeaderBytes) / frameBytes;
    if (s0 != bigEndian(wal, 24) || s1 != bigEndian(wal, 28)) {
        // SQLite ignores the whole log then.
        if (frames == 0) {
            return std::nullopt;
        }
        return "its header is damaged, and its " + std::to_string(frames) + " frame" +
               (frames == 1 ? "" : "s") + " cannot be read";
    }
    const std::uint32_t salt1 = bigEndian(wal, 16);
    const std::uint32_t salt2 = bigEndian(wal, 20);
    std::size_t frame = 0;
    for (; frame < frames; ++frame) {
        const std::size_t at = kHeaderBytes + frame * frameBytes;
        if (bigEndian(wal, at + 8) != salt1 || bigEndian(wal, at + 12) != salt2) {
            return std::nullopt;  // frames of an older log: the current one ends here
        }
        checksum(wal, at, 8, big, s0, s1);
        checksum(wal, at + kFrameHeaderBytes, pageSize, big, s0, s1);
        if (s0 != bigEndian(wal, at + 16) || s1 != bigEndian(wal, at + 20)) {
            break;
        }
    }
    if (frame == frames) {
        return std::nullopt;
    }
    // A commit of this log from the damaged frame on was written whole before the damage was done.
    int lost = 0;
    for (std::size_t later = frame; later < frames; ++later) {
        const std::size_t at = kHeaderBytes + later * frameBytes;
        if (bigEndian(wal, at + 8) == salt1 && bigEndian(wal, at + 12) == salt2 &&
            bigEndian(wal, at + 4) != 0) {
            ++lost;
        }
    }
    if (lost == 0) {
        return std::nullopt;
    }
    return "frame " + std::to_string(frame + 1) + " of " + std::to_string(frames) + " is damaged, and " +
           std::to_string(lost) + " committed change" + (lost == 1 ? "" : "s") + " after it cannot be read";
}

}  // namespace platform
