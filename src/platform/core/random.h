#pragma once

#include <cstdint>

namespace platform {

// The seeded random source of a run (--seed): the same seed gives the same numbers.
class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint64_t next();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int32_t range(int32_t minInclusive, int32_t maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    float value();  // [0, 1]

private:
    uint64_t state_[4] = {};
};

}  // namespace platform
