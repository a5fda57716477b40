/*
 * Turns the way a level ended into a title, a payout, stars and stored bests.
 * LevelCompleteDialogue does it all within ShowDialogue: panels for the outcome, then the sums,
 * the labels, the counting numbers, and last the rating with its records and star effects.
 * LevelComplete works out its sums first and then stages its effects through delayed calls, while
 * LevelFail pays a fixed amount as it starts. Crediting the coins is part of showing a result, so
 * a panel shown twice for one level pays twice.
 */
#include "results/level_complete_dialogue.h"

#include <algorithm>

#include "economy/economy_manager.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/services/analytics.h"
#include "platform/store/prefs.h"
#include "platform/ui/label.h"
#include "progress/progress.h"
#include "results/game_over_stars.h"
#include "results/stars_fx.h"
#include "widgets/i_count_animation.h"

namespace results {
namespace {

using gameplay::LevelManager;
using platform::math::saturatingAdd;
using platform::math::saturatingMul;
using platform::math::saturatingSub;
using platform::math::truncToInt;

// "Level 3 Complete": the number of the level played and the outcome.
void sendEndEvent(platform::World& world, const char* outcome) {
    // The level number is part of the event's name, so every level reports its outcomes under
    // names of its own, such as "Level 3 Failed". The game manager must exist by now, as it is
    // read without a check.
    platform::analytics(world).customEvent(
        "Level " + std::to_string(gameplay::GameManager::Instance()->levelNo) + " " + outcome);
}

// Sets the state both ways, for parts whose visibility depends on the outcome and may have been
// left over from an earlier showing. A reference the scene leaves empty is skipped.
void setShown(const platform::Ref<platform::Object>& o, bool shown) {
    if (o) {
        o->setActive(shown);
    }
}

// Only switches on. Nothing here hides the panel of the opposite outcome, so the win and fail
// objects have to start hidden in the scene.
void show(const platform::Ref<platform::Object>& o) {
    if (o) {
        o->setActive(true);
    }
}

// A label the scene leaves out is skipped, so a panel may show just some of the values.
void setText(const platform::Ref<platform::Label>& label, const std::string& text) {
    if (label) {
        label->text = text;
    }
}

// A row's number counts up from 0 to what was just written into its label.
void countUp(const platform::Ref<platform::Label>& label) {
    if (label) {
        // The animation sits beside the label on the same object. A label without one simply keeps
        // the final number it was given.
        if (auto* count = label->getComponent<widgets::iCountAnimation>()) {
            count->GetNumber();
        }
    }
}

void play(const platform::Ref<platform::AudioSource>& source) {
    if (source) {
        source->Play();
    }
}

}  // namespace

// The rating is a code for starsForRating, not a count: 8, 5, 2 and 0 become three, two, one and
// no stars.
int32_t resultRating(int32_t status, float remaningTime, float totalTime) {
    if (status != LevelManager::Complete) {
        return 0;
    }
    // With 60 s in total, 30 left gives 8, 29.9 gives 5 and 0.5 gives 2. The half is tested first,
    // so on a level of 1 s or less, half a second left can still rate 8.
    if (remaningTime >= totalTime / 2) {
        return 8;
    }
    return remaningTime >= 1 ? 5 : 2;
}

// 65 gives 65 / 60 = 1 and 65 % 60 = 5, padded to "1:05". Minutes are not wrapped into hours, so
// 3600 reads "60:00".
std::string minutesSeconds(int32_t seconds) {
    // The clamp has to come before the remainder, which is negative for negative input in C++: -5
    // would otherwise read "0:0-5".
    seconds = std::max(seconds, 0);
    int32_t s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

// The notice that all levels are done goes too, since it takes the button's place only after a
// win.
void LevelCompleteDialogue::hideNext() {
    setShown(nextButton, false);
    setShown(allLevelsDone, false);
}

// The order matters: the title and the sums must be set before UpdateUI writes them, the labels
// must be written before countUp reads them, and stars and spendTime must be known before the win
// is recorded. A null level manager shows and pays nothing.
void LevelCompleteDialogue::ShowDialogue(LevelManager* levelManager) {
    if (!levelManager) {
        return;
    }
    show(dialogue);
    switch (levelManager->levelStatus) {
        case LevelManager::Complete: {
            levelTitleString = "Level Complete";
            sendEndEvent(world(), "Complete");
            show(levelCompleteObjects);
            // After the last career level there is no next one to go on to.
            const bool last = gameplay::GameManager::Instance()->lastCareerLevel();
            setShown(nextButton, !last);
            setShown(allLevelsDone, last);
            break;
        }
        case LevelManager::Fail: {
            levelTitleString = "Level Failed";
            sendEndEvent(world(), "Failed");
            show(levelFailObjects);
            hideNext();
            const std::string& reason = gameplay::GameManager::Instance()->failReason;
            // Without a reason the label keeps the text it already has.
            if (failReasonText && !reason.empty()) {
                failReasonText->text = reason;
            }
            break;
        }
        case LevelManager::TimeUp:
            levelTitleString = "Time Up";
            sendEndEvent(world(), "TimeUp");
            show(levelFailObjects);
            hideNext();
            break;
        // Any other status leaves the title as it was and sends no event, yet the panel is still
        // shown and the sums below are still made and credited.
        default:
            break;
    }
    CalculatePoints(levelManager);
    UpdateUI();
    // Only the amounts count up; the time labels show their final text at once.
    countUp(earningText);
    countUp(bonusText);
    countUp(coinsText);
    countUp(totalText);
    int32_t rating = resultRating(levelManager->levelStatus, gameplay::GameManager::Instance()->remaningTime,
                                  levelManager->totalTime);
    stars = starsForRating(rating);
    // A won career level keeps its most stars and its fastest time.
    const bool beaten =
        levelManager->levelStatus == LevelManager::Complete && progress::Progress(world()).careerMode() &&
        progress::Progress(world()).recordWin(gameplay::GameManager::Instance()->levelNo, stars, spendTime);
    // The conditions above stop at the first that is false, so recordWin runs, and stores
    // anything, only for a completed level in career mode. After any other ending the badge is
    // hidden.
    setShown(newBest, beaten);
    if (gameOverStars) {
        // Takes the rating, not the star count: a three-star win passes 8, and passing 3 would
        // show no star at all.
        gameOverStars->ShowStars(rating);
    }
    if (starsEffects) {
        // This one takes the count, and it has to be set before Reset starts the sequence that
        // uses it.
        starsEffects->Stars = stars;
        starsEffects->Reset();
    }
}

// Fills the fields UpdateUI prints and credits the total in the same call, so it must run once per
// ended level and not merely to refresh the numbers.
void LevelCompleteDialogue::CalculatePoints(LevelManager* levelManager) {
    if (!levelManager) {
        return;
    }
    gameplay::GameManager* gm = gameplay::GameManager::Instance();
    economy::EconomyManager* economy = economy::EconomyManager::Instance();
    // Both times are cut to whole seconds before subtracting, so the time spent and the whole
    // seconds left add up to the total: 60 s with 42.7 left gives 60 - 42 = 18.
    spendTime = saturatingSub(truncToInt(levelManager->totalTime), truncToInt(gm->remaningTime));
    // Coins picked up are paid with the earning; a lost level earns no time bonus, so crashing
    // early never pays more than finishing.
    coins = economy->TempEarning;
    // The coins are already inside earning from here on, so they must not be added to the total
    // again. With a level earning of 100, 20 coins and 42 s left on a win, earning is 120, bonus
    // 42 and total 162.
    earning = saturatingAdd(levelManager->earning, coins);
    // The clamp keeps a clock that ran below zero from taking coins away.
    bonus =
        levelManager->levelStatus == LevelManager::Fail || levelManager->levelStatus == LevelManager::TimeUp
            ? 0
            : std::max(truncToInt(gm->remaningTime), 0);
    total = saturatingAdd(earning, bonus);
    economy->AddEarning(total);
}

// Only prints the fields, so it can be called again without paying again.
void LevelCompleteDialogue::UpdateUI() {
    setText(titleText, levelTitleString);
    std::string taken = minutesSeconds(spendTime);
    setText(timeText, taken);
    // "1:05" is split at its colon into "1" and "05" for the separate labels. minutesSeconds puts
    // a colon in every result, so the search cannot come up empty.
    setText(timeMinText, taken.substr(0, taken.find(':')));
    setText(timeSecText, taken.substr(taken.find(':') + 1));
    setText(coinsText, std::to_string(coins));
    setText(earningText, std::to_string(earning));
    setText(bonusText, std::to_string(bonus));
    setText(totalText, std::to_string(total));
}

// The status picks the title, its colour, the event and the sound; the sums come before the
// effects because the delayed ShowStars reads the star count they set.
void LevelComplete::ShowLevelComplete(LevelManager* levelManager) {
    if (!levelManager) {
        return;
    }
    constexpr platform::Color kRed{1, 0, 0, 1};
    constexpr platform::Color kGreen{0, 1, 0, 1};
    switch (levelManager->levelStatus) {
        case LevelManager::TimeUp:
            if (TitleText) {
                TitleText->color = kRed;
            }
            levelTitleString = "Time Up";
            sendEndEvent(world(), "TimeUp");
            play(levelFailedSound);
            break;
        case LevelManager::Fail:
            if (TitleText) {
                TitleText->color = kRed;
            }
            levelTitleString = "Level Fail ";
            sendEndEvent(world(), "Failed");
            play(levelFailedSound);
            break;
        case LevelManager::Complete:
            if (TitleText) {
                TitleText->color = kGreen;
            }
            levelTitleString = "Level Clear ";
            sendEndEvent(world(), "Complete");
            play(levelCompleteSound);
            break;
        // Another status changes no title and plays no sound here, but goes on to the sums and the
        // effects.
        default:
            break;
    }
    CalculatePoints(levelManager);
    ShowEffects();
}

void LevelComplete::CalculatePoints(LevelManager* levelManager) {
    // Unlike the dialogue, this panel reads the clock from its own gameManager reference. If that
    // is empty, nothing is credited and the fields keep their values, while the caller still runs
    // the effects.
    if (!levelManager || !gameManager) {
        return;
    }
    economy::EconomyManager* economy = economy::EconomyManager::Instance();
    remaningTime = truncToInt(gameManager->remaningTime);
    spendTime = saturatingSub(truncToInt(levelManager->totalTime), truncToInt(gameManager->remaningTime));
    earning = economy->TempEarning;
    coins = economy->TempPoints;
    int32_t m = world().random().range(1, 3);
    stars = 3;
    // The random factor scales the time bonus: 20 s left with a factor of 2 adds 40 to the
    // earning. Saturating arithmetic holds a huge product at the limit instead of overflowing.
    bonus = saturatingMul(remaningTime, m);
    total = saturatingAdd(earning, bonus);
    economy->AddEarning(total);
}

// The delays set the order, not the lines: text at 0.5, stars at 0.7, background at 1.0. Without
// an effects camera only the text comes. The quoted names match those registered in reflect(), so
// keep the two in step when renaming a method.
void LevelComplete::ShowEffects() {
    if (effectsCamera) {
        effectsCamera->setActive(true);
        invoke("ShowStars", 0.7f);
        invoke("ShowText", 0.5f);
        invoke("ShowBgEffect", 1.0f);
    } else {
        invoke("ShowText", 0.5f);
    }
}

void LevelComplete::ShowText() {
    show(forgroundCanvas);
    play(coinCounterSound);
}

// The count goes in before the restart, as in ShowDialogue.
void LevelComplete::ShowStars() {
    if (starsEffects) {
        starsEffects->Stars = stars;
        starsEffects->Reset();
    }
}

void LevelComplete::ShowBgEffect() {
    show(effects);
}

// Pays the scene's earning as it stands, with no level status or clock involved: an earning of 50
// credits 50. Any bonus or total set in the scene is overwritten.
void LevelFail::onStart() {
    play(levelFailedSound);
    play(coinCounterSound);
    bonus = 0;
    total = earning;
    economy::EconomyManager::Instance()->AddEarning(total);
}

// The quoted names tie the fields to the scene files, so renaming a member in C++ should leave its
// string alone.
platform::Reflect<LevelCompleteDialogue> LevelCompleteDialogue::reflect() {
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
        .field("coinsText", &LevelCompleteDialogue::coinsText)
        .field("starsEffects", &LevelCompleteDialogue::starsEffects)
        .field("gameOverStars", &LevelCompleteDialogue::gameOverStars)
        .field("failReasonText", &LevelCompleteDialogue::failReasonText)
        .field("nextButton", &LevelCompleteDialogue::nextButton)
        .field("allLevelsDone", &LevelCompleteDialogue::allLevelsDone)
        .field("newBest", &LevelCompleteDialogue::newBest)
        .method("ShowDialogue", &LevelCompleteDialogue::ShowDialogue)
        .method("CalculatePoints", &LevelCompleteDialogue::CalculatePoints)
        .method("UpdateUI", &LevelCompleteDialogue::UpdateUI);
}

// Among the methods are the three that ShowEffects calls by name after a delay.
platform::Reflect<LevelComplete> LevelComplete::reflect() {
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

// The earning registered here is the amount onStart pays.
platform::Reflect<LevelFail> LevelFail::reflect() {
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

// Registers references only; there are no amounts or methods behind them.
platform::Reflect<GameOver> GameOver::reflect() {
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

}  // namespace results
