#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace gameplay {

// The best time attack run of a career level, as the ghost replays it: the player's vehicle's pose
// every `stride` fixed steps from the first step the level ran, the step each checkpoint was
// collected at and the step the level was won at. `course` is the fingerprint of the level's
// colliders the run was driven on, so a run of another version of the level is known.
struct GhostRecord {
    struct Pose {
        platform::Vec3 position;
        platform::Quat rotation;
        friend bool operator==(const Pose&, const Pose&) = default;
    };

    int32_t level = 0;
    int32_t vehicle = 0;  // the vehicle's number, from 1
    uint64_t course = 0;
    int32_t stride = 3;
    float stepSeconds = 1.0f / 60.0f;  // of a fixed step
    int32_t finishStep = 0;
    std::vector<int32_t> checkpointSteps;
    std::vector<Pose> poses;  // poses[i] is the pose after step i * stride

    // The pose at `step`, between the recorded ones; the last one after the end.
    Pose poseAt(int32_t step) const;
    float seconds(int32_t steps) const { return static_cast<float>(steps) * stepSeconds; }
};

// The file of level N's ghost in the data folder.
std::string ghostFileName(int32_t level);

// The file's bytes: a header with the version, the run's numbers, the poses and a checksum over
// everything before it. About 28 bytes a pose: 33.6 kB for a minute at the stride of 3.
std::string encodeGhost(const GhostRecord& run);
// Null, with what is wrong in `why`, for bytes that are not a whole ghost of this version (cut
// short, changed, another format).
std::optional<GhostRecord> decodeGhost(std::string_view bytes, std::string& why);

// A fingerprint of numbers (a level's collider positions and sizes, as float bits).
class Fingerprint {
public:
    void add(float v);
    void add(platform::Vec3 v);
    void addBytes(std::string_view bytes);
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace gameplay
