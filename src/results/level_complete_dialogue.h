#pragma once

#include <string>

#include "gameplay/game_manager.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class AudioSource;
class Label;
}  // namespace platform

namespace results {

class GameOverStars;
class StarsFX;

// The star rating of an ended level, as GameOverStars reads it: 8 (three stars) for a win with at
// least half the time left, 5 (two) with at least a second left, 2 (one) with less; 0 (none) for
// any other outcome.
int32_t resultRating(int32_t status, float remaningTime, float totalTime);

// "1:05": whole minutes and two-digit seconds of a duration; below zero reads 0:00.
std::string minutesSeconds(int32_t seconds);

// The result dialogue of a level: title, time taken, coins, earning, time bonus, total and stars;
// credits the total. Only a completed level earns a time bonus.
class LevelCompleteDialogue final : public gameplay::ResultPanel {
public:
    platform::Ref<platform::Object> dialogue;              // the panel
    platform::Ref<platform::Object> levelCompleteObjects;  // shown for a completed level
    platform::Ref<platform::Object> levelFailObjects;      // shown for a failed or timed-out level
    platform::Ref<platform::AudioSource> levelFailedSound;
    platform::Ref<platform::AudioSource> levelCompleteSound;
    platform::Ref<platform::AudioSource> coinCounterSound;
    platform::Ref<platform::Label> titleText;
    platform::Ref<platform::Label> timeText;
    platform::Ref<platform::Label> timeMinText;
    platform::Ref<platform::Label> timeSecText;
    platform::Ref<platform::Label> earningText;
    platform::Ref<platform::Label> bonusText;
    platform::Ref<platform::Label> totalText;
    std::string levelTitleString;  // the title for the outcome
    int32_t stars = 0;
    int32_t spendTime = 0;                          // whole seconds spent
    int32_t earning = 0;                            // the level's earning
    int32_t coins = 0;                              // coins picked up in the level, included in `earning`
    int32_t bonus = 0;                              // whole seconds left on a completed level, else 0
    int32_t total = 0;                              // earning + bonus, the amount credited
    platform::Ref<platform::Label> coinsText;       // shows `coins`; may be empty
    platform::Ref<StarsFX> starsEffects;            // the stars' effects; may be empty
    platform::Ref<GameOverStars> gameOverStars;     // the growing stars; may be empty
    platform::Ref<platform::Label> failReasonText;  // why a failed level was lost; may be empty
    platform::Ref<platform::Object> nextButton;     // hidden after the last career level; may be empty
    platform::Ref<platform::Object> allLevelsDone;  // shown instead of it; may be empty
    platform::Ref<platform::Object> newBest;        // shown when a won career level beat its bests

    void ShowDialogue(gameplay::LevelManager* levelManager) override;
    void CalculatePoints(gameplay::LevelManager* levelManager);
    void UpdateUI();

    static platform::Reflect<LevelCompleteDialogue> reflect();

private:
    // A lost level offers no way on: its row of buttons is Restart and Home.
    void hideNext();
};

// The result panel with sounds and staged effects; credits the coins and a time bonus.
class LevelComplete final : public platform::Behaviour {
public:
    platform::Ref<gameplay::GameManager> gameManager;
    platform::Ref<platform::AudioSource> levelCompleteSound;
    platform::Ref<platform::AudioSource> levelFailedSound;
    platform::Ref<platform::AudioSource> coinCounterSound;
    platform::Ref<platform::Label> TitleText;
    platform::Ref<platform::Label> TimeText;
    platform::Ref<platform::Label> TimeMinText;
    platform::Ref<platform::Label> TimeSecText;
    platform::Ref<platform::Label> EarningText;
    platform::Ref<platform::Label> BonusText;
    platform::Ref<platform::Label> TotalText;
    platform::Ref<platform::Object> effectsCamera;
    platform::Ref<platform::Object> effects;
    platform::Ref<StarsFX> starsEffects;
    platform::Ref<platform::Object> backgroundCanvas;
    platform::Ref<platform::Object> forgroundCanvas;
    std::string levelTitleString;
    int32_t stars = 0;
    int32_t spendTime = 0;
    int32_t remaningTime = 0;
    int32_t earning = 0;
    int32_t coins = 0;
    int32_t bonus = 0;
    int32_t total = 0;

    void ShowLevelComplete(gameplay::LevelManager* levelManager);
    void CalculatePoints(gameplay::LevelManager* levelManager);
    void ShowEffects();
    void ShowText();
    void ShowStars();
    void ShowBgEffect();

    static platform::Reflect<LevelComplete> reflect();
};

// A failure panel that credits the amount set in the scene when it first shows.
class LevelFail final : public platform::Behaviour {
public:
    platform::Ref<gameplay::GameManager> gameManager;
    platform::Ref<platform::AudioSource> levelFailedSound;
    platform::Ref<platform::AudioSource> coinCounterSound;
    platform::Ref<platform::Label> TitleText;
    platform::Ref<platform::Label> TimeText;
    platform::Ref<platform::Label> TimeMinText;
    platform::Ref<platform::Label> TimeSecText;
    platform::Ref<platform::Label> EarningText;
    platform::Ref<platform::Label> BonusText;
    platform::Ref<platform::Label> TotalText;
    int32_t time = 0;
    int32_t earning = 0;  // set in the scene
    int32_t coins = 0;
    int32_t bonus = 0;
    int32_t total = 0;

    static platform::Reflect<LevelFail> reflect();

protected:
    void onStart() override;
};

// Label references of a game-over panel; nothing fills them.
class GameOver final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> content;
    platform::Ref<platform::Label> totalScore;
    platform::Ref<platform::Label> subTotalMoney;
    platform::Ref<platform::Label> totalMoney;
    platform::Ref<platform::Label> totalDistance;
    platform::Ref<platform::Label> totalNearMiss;
    platform::Ref<platform::Label> totalOverspeed;
    platform::Ref<platform::Label> totalOppositeDirection;
    platform::Ref<platform::Label> totalDistanceMoney;
    platform::Ref<platform::Label> totalNearMissMoney;
    platform::Ref<platform::Label> totalOverspeedMoney;
    platform::Ref<platform::Label> totalOppositeDirectionMoney;

    static platform::Reflect<GameOver> reflect();
};

}  // namespace results
