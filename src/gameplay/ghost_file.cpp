/*
 * Turns a recorded run into bytes and back, and finds its pose at a given step. The order of the
 * writes in encodeGhost is the file format, and decodeGhost reads in the same order, so the two
 * must change together, along with kVersion. Decoding gives a record only after the size, marker,
 * checksum, version and value ranges have all held. Fingerprint is a running FNV-1a hash, which
 * serves both as the file's checksum and as the identity of a level's course.
 */
#include "gameplay/ghost_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace gameplay {
namespace {

constexpr char kMagic[4] = {'N', 'Y', 'G', 'H'};

// The same bits as another type of the same size (the web build's library has no std::bit_cast).
template <class To, class From>
To sameBits(From v) {
    static_assert(sizeof(To) == sizeof(From));
    To out;
    std::memcpy(&out, &v, sizeof out);
    return out;
}
constexpr uint32_t kVersion = 1;
// More would be a run far longer than any level's time: the file is damaged.
constexpr uint32_t kMaxPoses = 1u << 20;
constexpr uint32_t kMaxCheckpoints = 4096;

class Writer {
public:
    void u32(uint32_t v) {
        // Shifting puts the low byte first whatever the machine's own byte order: 0x01020304 is
        // written as 04 03 02 01.
        for (int i = 0; i < 4; ++i) {
            out_.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
        }
    }
    void i32(int32_t v) { u32(sameBits<uint32_t>(v)); }
    void u64(uint64_t v) {
        u32(static_cast<uint32_t>(v));
        u32(static_cast<uint32_t>(v >> 32));
    }
    void f32(float v) { u32(sameBits<uint32_t>(v)); }
    void bytes(const char* p, size_t n) { out_.append(p, n); }
    std::string& text() { return out_; }

private:
    std::string out_;
};

class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool u32(uint32_t& v) {
        // at_ never passes the end, so the subtraction cannot wrap. A short input leaves both v
        // and the position unchanged.
        if (in_.size() - at_ < 4) {
            return false;
        }
        v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= static_cast<uint32_t>(static_cast<unsigned char>(in_[at_ + i])) << (8 * i);
        }
        at_ += 4;
        return true;
    }
    bool i32(int32_t& v) {
        uint32_t u = 0;
        bool ok = u32(u);
        v = sameBits<int32_t>(u);
        return ok;
    }
    bool u64(uint64_t& v) {
        uint32_t lo = 0;
        uint32_t hi = 0;
        bool ok = u32(lo) && u32(hi);
        v = (static_cast<uint64_t>(hi) << 32) | lo;
        return ok;
    }
    bool f32(float& v) {
        uint32_t u = 0;
        bool ok = u32(u);
        v = sameBits<float>(u);
        // NaN and infinity count as failed reads, so a decoded record holds only finite numbers.
        return ok && std::isfinite(v);
    }
    size_t left() const { return in_.size() - at_; }

private:
    std::string_view in_;
    size_t at_ = 0;
};

uint64_t checksum(std::string_view bytes) {
    Fingerprint f;
    f.addBytes(bytes);
    return f.value();
}

}  // namespace

void Fingerprint::addBytes(std::string_view bytes) {
    for (char c : bytes) {
        // Where char is signed, a byte above 127 would otherwise be sign-extended and flip the
        // upper bits of the hash as well.
        hash_ ^= static_cast<unsigned char>(c);
        hash_ *= 1099511628211ull;
    }
}

void Fingerprint::add(float v) {
    // Minus zero and zero are the same place.
    const uint32_t bits = sameBits<uint32_t>(v == 0 ? 0.0f : v);
    char b[4];
    std::memcpy(b, &bits, 4);
    addBytes(std::string_view(b, 4));
}

void Fingerprint::add(platform::Vec3 v) {
    add(v.x);
    add(v.y);
    add(v.z);
}

GhostRecord::Pose GhostRecord::poseAt(int32_t step) const {
    if (poses.empty()) {
        return {};
    }
    // Keeps a record with a stride of zero from dividing by zero.
    const int32_t every = std::max(stride, 1);
    const int32_t last = static_cast<int32_t>(poses.size()) - 1;
    const int32_t i = std::clamp(step / every, 0, last);
    // A negative step needs its own test: -1 / 3 is 0, which would otherwise pass as the first
    // interval with a negative t.
    if (i >= last || step < 0) {
        return poses[static_cast<size_t>(step < 0 ? 0 : i)];
    }
    // With a stride of 3, step 7 gives i = 2 and t = 1/3, a third of the way from poses[2] to
    // poses[3].
    const float t = static_cast<float>(step - i * every) / static_cast<float>(every);
    if (t == 0) {
        return poses[static_cast<size_t>(i)];
    }
    const Pose& a = poses[static_cast<size_t>(i)];
    const Pose& b = poses[static_cast<size_t>(i) + 1];
    return {platform::math::lerp(a.position, b.position, t),
            platform::Quat::slerp(a.rotation, b.rotation, t)};
}

std::string ghostFileName(int32_t level) {
    char name[32];
    // Padded to two digits, so level 7 gives "ghost_level_07.dat"; the buffer has room for the
    // longest int32_t.
    std::snprintf(name, sizeof name, "ghost_level_%02d.dat", static_cast<int>(level));
    return name;
}

std::string encodeGhost(const GhostRecord& run) {
    Writer w;
    w.bytes(kMagic, sizeof kMagic);
    w.u32(kVersion);
    w.i32(run.level);
    w.i32(run.vehicle);
    w.u64(run.course);
    w.i32(run.stride);
    w.f32(run.stepSeconds);
    w.i32(run.finishStep);
    w.u32(static_cast<uint32_t>(run.checkpointSteps.size()));
    for (int32_t s : run.checkpointSteps) {
        w.i32(s);
    }
    w.u32(static_cast<uint32_t>(run.poses.size()));
    for (const GhostRecord::Pose& p : run.poses) {
        w.f32(p.position.x);
        w.f32(p.position.y);
        w.f32(p.position.z);
        w.f32(p.rotation.x);
        w.f32(p.rotation.y);
        w.f32(p.rotation.z);
        w.f32(p.rotation.w);
    }
    // The argument is computed before u64 appends anything, so the checksum does not cover its own
    // bytes.
    w.u64(checksum(w.text()));
    return std::move(w.text());
}

std::optional<GhostRecord> decodeGhost(std::string_view bytes, std::string& why) {
    // The marker and the checksum need 12 bytes between them. This test comes first because the
    // size() - 8 below would wrap on shorter input.
    if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        why = "not a ghost file";
        return std::nullopt;
    }
    std::string_view body = bytes.substr(0, bytes.size() - 8);
    Reader sum(bytes.substr(bytes.size() - 8));
    uint64_t stored = 0;
    sum.u64(stored);
    if (stored != checksum(body)) {
        why = "its checksum does not match its content (cut short or changed)";
        return std::nullopt;
    }
    Reader r(body.substr(sizeof kMagic));
    uint32_t version = 0;
    r.u32(version);
    // A body too short to hold a version leaves it at 0, which is refused here too.
    if (version != kVersion) {
        why = "version " + std::to_string(version) + ", expected " + std::to_string(kVersion);
        return std::nullopt;
    }
    GhostRecord run;
    uint32_t checkpoints = 0;
    // The chain stops at the first failed read, and the checkpoint count is limited before the
    // loop below uses it.
    bool ok = r.i32(run.level) && r.i32(run.vehicle) && r.u64(run.course) && r.i32(run.stride) &&
              r.f32(run.stepSeconds) && r.i32(run.finishStep) && r.u32(checkpoints) &&
              checkpoints <= kMaxCheckpoints;
    for (uint32_t i = 0; ok && i < checkpoints; ++i) {
        int32_t s = 0;
        ok = r.i32(s);
        run.checkpointSteps.push_back(s);
    }
    uint32_t poses = 0;
    // A pose is seven floats of 4 bytes. 100 poses need exactly 2800 bytes to remain, so missing
    // or extra bytes are refused before the first pose is read.
    ok = ok && r.u32(poses) && poses <= kMaxPoses && r.left() == static_cast<size_t>(poses) * 28;
    for (uint32_t i = 0; ok && i < poses; ++i) {
        GhostRecord::Pose p;
        ok = r.f32(p.position.x) && r.f32(p.position.y) && r.f32(p.position.z) && r.f32(p.rotation.x) &&
             r.f32(p.rotation.y) && r.f32(p.rotation.z) && r.f32(p.rotation.w);
        run.poses.push_back(p);
    }
    // The comparison is negated so that a NaN would fail it as well. Callers can rely on at least
    // one pose and a stride of at least 1.
    if (!ok || run.stride < 1 || run.finishStep < 0 || !(run.stepSeconds > 0) || run.poses.empty()) {
        why = "its numbers do not describe a run";
        return std::nullopt;
    }
    return run;
}

}  // namespace gameplay
