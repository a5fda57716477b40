#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class AudioSource;
}

namespace results {

// Grows up to three stars one after another, each announced by its sound, for a rating: 2 shows
// one star, 4 to 6 two, 8 and above three; other values show nothing.
class GameOverStars final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> Star1;  // expected at a small or zero scale before they show
    platform::Ref<platform::Object> Star2;
    platform::Ref<platform::Object> Star3;
    platform::Ref<platform::AudioSource> StarSound;  // played once per star
    float animationSpeed = 0.3f;                     // s: one star's growth, and the stagger between stars

    void ShowStars(int32_t mValue);
    void PlaySound();

    static platform::Reflect<GameOverStars> reflect();
};

// How many stars a rating shows (0 to 3).
int32_t starsForRating(int32_t mValue);

}  // namespace results
