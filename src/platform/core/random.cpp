/*
 * Produces repeatable pseudo-random numbers from four 64-bit words of state. Seeding fills them
 * through a separate mixer, and every integer or float drawn advances them through next(), so the
 * order of calls decides what each caller gets.
 */
#include "platform/core/random.h"

namespace platform {
namespace {

uint64_t splitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::setSeed(uint64_t seed) {
    // splitMix advances the local `seed` by reference, so the four words differ and cannot all be
    // zero, a state xoshiro never leaves.
    for (uint64_t& s : state_) {
        s = splitMix(seed);
    }
}

// xoshiro256**
uint64_t Random::next() {
    uint64_t result = rotl(state_[1] * 5, 7) * 9;
    uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int32_t Random::range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Widened first: the full int32_t range spans 4294967295, too much for 32 bits.
    uint64_t span = static_cast<uint64_t>(int64_t{maxExclusive} - int64_t{minInclusive});
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // For a span of 10, limit is 18446744073709551610, so the top six draws are retried.
    uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int32_t>(int64_t{minInclusive} + static_cast<int64_t>(r % span));
}

float Random::value() {
    // Keeps 24 bits, which a float holds exactly; the largest, 16777215, gives exactly 1.
    return static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace platform
