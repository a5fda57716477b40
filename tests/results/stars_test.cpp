/*
 * Steps a small world at a fixed 0.01 s and checks when result stars appear. The first test counts
 * the child objects StarsFX has switched on after each delay and watches its end flag. The second
 * samples the sound source and each star's scale every frame after ShowStars, then compares the
 * recorded times with a 0.3 s rhythm. Each case builds its own World, so no timing carries over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/register_types.h"
#include "platform/core/world.h"
#include "results/game_over_stars.h"
#include "results/register_types.h"
#include "results/stars_fx.h"

using namespace platform;
using results::GameOverStars;
using results::StarsFX;

namespace {

constexpr float kDt = 0.01f;

// Adding 0.5 before the cast rounds to the nearest step count, so 0.5 s gives 50 steps even if the
// division lands just under 50.
void stepFor(World& world, float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) {
        world.step(kDt);
    }
}

TEST(StarsFX, SwitchesStarsOnOneDelayApartThenEnds) {
    struct Case {
        int stars;
        int onAt[4];  // stars switched on after 0.5, 1.0, 1.5 and 2.0 s (+ a frame)
        // One delay after the last star: three stars are on by 1.5 s and the end follows at 2.0 s,
        // while zero stars end at 0.5 s. Five behaves as three, the number of objects in starFX.
        float endsAfter;
    } cases[] = {
        {3, {1, 2, 3, 3}, 2.0f}, {1, {1, 1, 1, 1}, 1.0f}, {0, {0, 0, 0, 0}, 0.5f}, {5, {1, 2, 3, 3}, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        World world;
        auto* fx = world.createObjectWith<StarsFX>("Stars");
        for (int i = 0; i < 3; ++i) {
            fx->starFX.emplace_back(world.createObject("Star " + std::to_string(i + 1), &fx->object()));
        }
        fx->delay = 0.5f;
        world.step(kDt);
        fx->Stars = c.stars;
        fx->Reset();
        auto on = [&] {
            int n = 0;
            for (auto& s : fx->starFX) {
                n += s->activeSelf() ? 1 : 0;
            }
            return n;
        };
        EXPECT_EQ(on(), 0);
        float t = 0;
        for (int at : c.onAt) {
            stepFor(world, 0.5f);
            t += 0.5f;
            world.step(kDt);
            EXPECT_EQ(on(), at) << "after " << t << " s";
            EXPECT_EQ(fx->isEnd, t >= c.endsAfter) << "after " << t << " s";
        }
    }
}

TEST(GameOverStars, EachStarGrowsAfterItsSound) {
    struct Case {
        int rating;
        // Not monotonic: 7, 3 and 1 show no star although lower ratings do.
        int stars;
    } cases[] = {{9, 3}, {8, 3}, {6, 2}, {5, 2}, {4, 2}, {2, 1}, {7, 0}, {3, 0}, {1, 0}, {0, 0}, {-2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rating);
        registerAudioTypes();
        results::registerResultsTypes();
        World world;
        world.system<AudioSystem>();
        auto* stars = world.createObjectWith<GameOverStars>("Stars");
        Object* star[3];
        for (int i = 0; i < 3; ++i) {
            star[i] = world.createObject("Star " + std::to_string(i + 1));
            // Starting at zero scale lets any positive x mean that growth has begun.
            star[i]->setLocalScale({0, 0, 0});
        }
        stars->Star1 = star[0];
        stars->Star2 = star[1];
        stars->Star3 = star[2];
        stars->StarSound = world.createObject("Sound")->addComponent<AudioSource>();
        auto clip = std::make_shared<AudioClip>();
        clip->samples.assign(44100, 0.0f);
        stars->StarSound->clip = clip;
        stars->StarSound->playOnAwake = false;
        world.step(kDt);
        stars->ShowStars(c.rating);
        // When each sound started, and when each star started growing and was full.
        std::vector<float> sounds;
        float grows[3] = {-1, -1, -1};
        float full[3] = {-1, -1, -1};
        float lastClipTime = 1;
        for (int f = 1; f <= 150; ++f) {
            world.step(kDt);
            float t = static_cast<float>(f) * kDt;
            AudioSource& sound = *stars->StarSound;
            // A restart shows as the clip time falling below the previous frame's. While silent
            // the remembered time is 1, so a first start near 0 counts too.
            if (sound.isPlaying() && sound.time() < lastClipTime) {
                sounds.push_back(t);
            }
            lastClipTime = sound.isPlaying() ? sound.time() : 1;
            for (int k = 0; k < 3; ++k) {
                float x = star[k]->localScale().x;
                if (x > 0 && grows[k] < 0) {
                    grows[k] = t;
                }
                if (x >= 1 && full[k] < 0) {
                    full[k] = t;
                }
            }
        }
        // Must stop the test on a mismatch, since the loop below indexes sounds by star.
        ASSERT_EQ(sounds.size(), static_cast<size_t>(c.stars));
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            if (k < c.stars) {
                // For the third star (k = 2): sound at 0.6 s, growth from 0.9 s, full at 1.2 s,
                // within the 1.5 s sampled.
                EXPECT_NEAR(sounds[static_cast<size_t>(k)], 0.3f * static_cast<float>(k), 0.015f);
                EXPECT_NEAR(grows[k], 0.3f * static_cast<float>(k + 1), 0.015f);
                EXPECT_NEAR(full[k], 0.3f * static_cast<float>(k + 2), 0.015f);
            } else {
                EXPECT_LT(grows[k], 0) << "stays hidden";
            }
        }
    }
}

}  // namespace
