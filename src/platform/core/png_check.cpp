/*
 * Judges a PNG buffer by its chunk framing alone, without unpacking any picture data. After the
 * signature, one loop steps from chunk to chunk, and the first broken rule ends it with a reason
 * in `why`. The walk stops at IEND or at the end of the bytes, and an IHDR must have been met by
 * then.
 */
#include "platform/core/png_check.h"

#include <cstring>

namespace platform {

namespace {

std::uint32_t bigEndian(const std::uint8_t* p) {
    // Each byte is widened before the shift: as a plain int, a first byte of 0x80 or more would
    // not fit when moved up by 24. Bytes 0, 0, 1, 2 give 258.
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
           std::uint32_t{p[3]};
}

}  // namespace

bool checkPngLayout(std::span<const std::uint8_t> bytes, std::string& why) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
        why = "not a PNG file";
        return false;
    }
    std::size_t at = sizeof kSignature;
    bool header = false;
    bool data = false;
    while (at < bytes.size()) {
        // A chunk takes 12 bytes besides its data: length, type and checksum, four each. This test
        // also keeps the subtraction below from wrapping.
        if (bytes.size() - at < 12) {
            why = "a chunk at byte " + std::to_string(at) + " is cut short";
            return false;
        }
        const std::uint32_t length = bigEndian(bytes.data() + at);
        const std::uint8_t* type = bytes.data() + at + 4;
        // In a 100-byte file a chunk at byte 8 may claim at most 80 bytes.
        if (length > bytes.size() - at - 12) {
            why = "the chunk at byte " + std::to_string(at) + " claims " + std::to_string(length) +
                  " bytes, more than the file holds";
            return false;
        }
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 8) {
            // Multiplied in 64 bits, since 65536 x 65536 would wrap to 0 in 32 bits and pass.
            const std::uint64_t pixels =
                std::uint64_t{bigEndian(type + 4)} * std::uint64_t{bigEndian(type + 8)};
            if (pixels > kMaxPicturePixels) {
                why = "the picture is " + std::to_string(bigEndian(type + 4)) + " x " +
                      std::to_string(bigEndian(type + 8)) + " pixels, more than the " +
                      std::to_string(kMaxPicturePixels) + " pixels a picture may have";
                return false;
            }
            header = true;
        }
        // The decoder copies the first picture data into a buffer it makes for it: an empty first
        // chunk hands it no buffer at all.
        if (std::memcmp(type, "IDAT", 4) == 0 && !data) {
            if (length == 0) {
                why = "the first picture data chunk, at byte " + std::to_string(at) + ", is empty";
                return false;
            }
            data = true;
        }
        if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at += 12 + std::size_t{length};
    }
    if (!header) {
        why = "no picture header (IHDR)";
        return false;
    }
    return true;
}

}  // namespace platform
