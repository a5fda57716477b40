#pragma once

#include <string>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class AudioSource;
class Label;
}  // namespace platform

namespace gameplay {
class GameManager;
class LevelManager;
}  // namespace gameplay

namespace results {

class StarsFX;

// The result dialogue of a level: title, earning, time bonus and total; credits the total.
class LevelCompleteDialogue final : public platform::Behaviour {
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
    int32_t spendTime = 0;  // whole seconds spent
    int32_t earning = 0;    // the level's earning
    int32_t coins = 0;      // the economy's TempPoints
    int32_t bonus = 0;      // whole seconds left
    int32_t total = 0;      // earning + bonus, the amount credited

    void ShowDialogue(gameplay::LevelManager* levelManager);
    void CalculatePoints(gameplay::LevelManager* levelManager);
    void UpdateUI();

    static auto reflect() {
        return platform::Reflect<LevelCompleteDialogue>("LevelCompleteDialogue")
            .field("dialogue", &LevelCompleteDialogue::dialogue)
            .field("levelCompleteObjects", &LevelCompleteDialogue::levelCompleteObjects)
            .field("levelFailObjects", &LevelCompleteDialogue::levelFailObjects)
            .field("levelFailedSound", &LevelCompleteDialogue::levelFailedSound)
            .field("levelCompleteSound", &LevelCompleteDialogue::levelCompleteSound)
            .field("coinCounterSound", &LevelCompleteDialogue::coinCounterSound)
            .field("titleText", &LevelCompleteDialogue::titleText)
            .field("timeText", &LevelCompleteDialogue::timeText)
            .field("timeMinText", &LevelCompleteDialogue::timeMinText)
            .field("timeSecText", &LevelCompleteDialogue::timeSecText)
            .field("earningText", &LevelCompleteDialogue::earningText)
            .field("bonusText", &LevelCompleteDialogue::bonusText)
            .field("totalText", &LevelCompleteDialogue::totalText)
            .field("levelTitleString", &LevelCompleteDialogue::levelTitleString)
            .field("stars", &LevelCompleteDialogue::stars)
            .field("spendTime", &LevelCompleteDialogue::spendTime)
            .field("earning", &LevelCompleteDialogue::earning)
            .field("coins", &LevelCompleteDialogue::coins)
            .field("bonus", &LevelCompleteDialogue::bonus)
            .field("total", &LevelCompleteDialogue::total)
            .method("ShowDialogue", &LevelCompleteDialogue::ShowDialogue)
            .method("CalculatePoints", &LevelCompleteDialogue::CalculatePoints)
            .method("UpdateUI", &LevelCompleteDialogue::UpdateUI);
    }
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

    static auto reflect() {
        return platform::Reflect<LevelComplete>("LevelComplete")
            .field("gameManager", &LevelComplete::gameManager)
            .field("levelCompleteSound", &LevelComplete::levelCompleteSound)
            .field("levelFailedSound", &LevelComplete::levelFailedSound)
            .field("coinCounterSound", &LevelComplete::coinCounterSound)
            .field("TitleText", &LevelComplete::TitleText)
            .field("TimeText", &LevelComplete::TimeText)
            .field("TimeMinText", &LevelComplete::TimeMinText)
            .field("TimeSecText", &LevelComplete::TimeSecText)
            .field("EarningText", &LevelComplete::EarningText)
            .field("BonusText", &LevelComplete::BonusText)
            .field("TotalText", &LevelComplete::TotalText)
            .field("effectsCamera", &LevelComplete::effectsCamera)
            .field("effects", &LevelComplete::effects)
            .field("starsEffects", &LevelComplete::starsEffects)
            .field("backgroundCanvas", &LevelComplete::backgroundCanvas)
            .field("forgroundCanvas", &LevelComplete::forgroundCanvas)
            .field("levelTitleString", &LevelComplete::levelTitleString)
            .field("stars", &LevelComplete::stars)
            .field("spendTime", &LevelComplete::spendTime)
            .field("remaningTime", &LevelComplete::remaningTime)
            .field("earning", &LevelComplete::earning)
            .field("coins", &LevelComplete::coins)
            .field("bonus", &LevelComplete::bonus)
            .field("total", &LevelComplete::total)
            .method("ShowLevelComplete", &LevelComplete::ShowLevelComplete)
            .method("CalculatePoints", &LevelComplete::CalculatePoints)
            .method("ShowEffects", &LevelComplete::ShowEffects)
            .method("ShowText", &LevelComplete::ShowText)
            .method("ShowStars", &LevelComplete::ShowStars)
            .method("ShowBgEffect", &LevelComplete::ShowBgEffect);
    }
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

    static auto reflect() {
        return platform::Reflect<LevelFail>("LevelFail")
            .field("gameManager", &LevelFail::gameManager)
            .field("levelFailedSound", &LevelFail::levelFailedSound)
            .field("coinCounterSound", &LevelFail::coinCounterSound)
            .field("TitleText", &LevelFail::TitleText)
            .field("TimeText", &LevelFail::TimeText)
            .field("TimeMinText", &LevelFail::TimeMinText)
            .field("TimeSecText", &LevelFail::TimeSecText)
            .field("EarningText", &LevelFail::EarningText)
            .field("BonusText", &LevelFail::BonusText)
            .field("TotalText", &LevelFail::TotalText)
            .field("time", &LevelFail::time)
            .field("earning", &LevelFail::earning)
            .field("coins", &LevelFail::coins)
            .field("bonus", &LevelFail::bonus)
            .field("total", &LevelFail::total);
    }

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

    static auto reflect() {
        return platform::Reflect<GameOver>("GameOver")
            .field("content", &GameOver::content)
            .field("totalScore", &GameOver::totalScore)
            .field("subTotalMoney", &GameOver::subTotalMoney)
            .field("totalMoney", &GameOver::totalMoney)
            .field("totalDistance", &GameOver::totalDistance)
            .field("totalNearMiss", &GameOver::totalNearMiss)
            .field("totalOverspeed", &GameOver::totalOverspeed)
            .field("totalOppositeDirection", &GameOver::totalOppositeDirection)
            .field("totalDistanceMoney", &GameOver::totalDistanceMoney)
            .field("totalNearMissMoney", &GameOver::totalNearMissMoney)
            .field("totalOverspeedMoney", &GameOver::totalOverspeedMoney)
            .field("totalOppositeDirectionMoney", &GameOver::totalOppositeDirectionMoney);
    }
};

}  // namespace results
