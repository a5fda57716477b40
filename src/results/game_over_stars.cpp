/*
 * Turns a rating into a star count and schedules that many sounds and growth tweens up front, so
 * ShowStars returns before the first star has grown.
 */
#include "results/game_over_stars.h"

#include "platform/anim/tween.h"
#include "platform/audio/audio_source.h"

namespace results {

// The gaps matter: 3 and 7 fall between the bands and give 0, as negatives do.
int32_t starsForRating(int32_t mValue) {
    if (mValue >= 8) {
        return 3;
    }
    if (mValue >= 4 && mValue <= 6) {
        return 2;
    }
    return mValue == 2 ? 1 : 0;
}

void GameOverStars::ShowStars(int32_t mValue) {
    float s = animationSpeed;
    const platform::Ref<platform::Object>* stars[] = {&Star1, &Star2, &Star3};
    // With rating 5 and a speed of 0.3, two sounds are due at 0 and 0.3 s, and the stars grow from
    // 0.3 to 0.6 and from 0.6 to 0.9 s.
    int32_t count = starsForRating(mValue);
    // Each star's sound plays as the star before it starts to grow, so it leads its star by s.
    for (int32_t i = 0; i < count; ++i) {
        invoke("PlaySound", s * static_cast<float>(i));
        // An empty star reference skips only the growth; its sound is already scheduled.
        if (const platform::Ref<platform::Object>& star = *stars[i]) {
            platform::Tween::scale(*star, {1, 1, 1}, s).delay(s * static_cast<float>(i + 1));
        }
    }
}

void GameOverStars::PlaySound() {
    if (StarSound) {
        StarSound->Play();
    }
}

platform::Reflect<GameOverStars> GameOverStars::reflect() {
    return platform::Reflect<GameOverStars>("GameOverStars")
        .field("Star1", &GameOverStars::Star1)
        .field("Star2", &GameOverStars::Star2)
        .field("Star3", &GameOverStars::Star3)
        .field("StarSound", &GameOverStars::StarSound)
        .field("animationSpeed", &GameOverStars::animationSpeed)
        .method("ShowStars", &GameOverStars::ShowStars)
        .method("PlaySound", &GameOverStars::PlaySound);
}

}  // namespace results
