#include "gameplay_fixture.h"

using namespace platform;
using gameplay::GameManager;
using gameplay::LevelManager;
using nytest::GameplayScene;

namespace {

TEST(GameManager, TimeLabelShowsMinutesAndSignedSeconds) {
    struct Case {
        float seconds;
        const char* label;
    } cases[] = {{65.4f, "1:5"}, {600, "10:0"}, {9.9f, "0:9"}, {0.6f, "0:0"}, {-1.5f, "0:-1"}, {-61, "-1:-1"},
                 {1e20f, "35791394:7"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(gameplay::timeLabel(c.seconds), c.label);
    }
}

using GameManagerScene = GameplayScene;

TEST_F(GameManagerScene, NothingStoredStartsLevelOneWithVehicleOneInCareerMode) {
    load();
    EXPECT_EQ(gm->levelNo, 1);
    EXPECT_EQ(gm->vehicleNo, 1);
    EXPECT_EQ(gm->vehicle->name(), "Vehicle1");
    EXPECT_TRUE(gm->vehicle->activeSelf());
    EXPECT_FALSE(world.find("Vehicle2")->activeSelf());
    EXPECT_EQ(gm->levelManager->object().name(), "Level1");
    EXPECT_TRUE(gm->levelManager->object().activeSelf());
    EXPECT_FLOAT_EQ(gm->remaningTime, 120);
    EXPECT_EQ(gm->health, 100);
    EXPECT_FLOAT_EQ(gm->vehicle->position().x, 5) << "the vehicle stands on the spawn point";
    step();
    EXPECT_TRUE(analytics().sent("Level 1 start with car 1"));
}

TEST_F(GameManagerScene, StoredChoicesPickLevelVehicleAndMode) {
    struct Case {
        const char* mode;
        const char* level;
    } cases[] = {{"CarrierMode", "Level2"}, {"FreeMode", "FreeMode"}, {"", "FreeMode"}, {"carriermode", "FreeMode"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.mode);
        prefs().setInt("Level", 2);
        prefs().setInt("Vehicle", 2);
        prefs().setString("PlayMode", c.mode);
        load();
        EXPECT_EQ(gm->levelManager->object().name(), c.level);
        EXPECT_EQ(gm->vehicle->name(), "Vehicle2");
        EXPECT_EQ(gm->levelNo, 2);
    }
}

TEST_F(GameManagerScene, TestModeStoresLevelOneVehicleOneAndCareer) {
    prefs().setInt("Level", 2);
    prefs().setString("PlayMode", "FreeMode");
    load([](GameManager& g) { g.testMode = true; });
    EXPECT_EQ(prefs().getInt("Level"), 1);
    EXPECT_EQ(prefs().getInt("Vehicle"), 1);
    EXPECT_EQ(prefs().getString("PlayMode"), "CarrierMode");
    EXPECT_EQ(gm->levelManager->object().name(), "Level1");
}

TEST_F(GameManagerScene, StoredNumbersOutsideTheListsPlayTheNearestWithoutWriting) {
    prefs().setInt("Level", 21);
    prefs().setInt("Vehicle", 0);
    load();
    EXPECT_EQ(gm->levelManager->object().name(), "Level2");
    EXPECT_EQ(gm->vehicle->name(), "Vehicle1");
    EXPECT_EQ(prefs().getInt("Level"), 21) << "the stored value stays as it was";
    EXPECT_EQ(prefs().getInt("Vehicle"), 0);
    EXPECT_TRUE(log::contains("stored level 21 does not exist; playing level 2"));
}

TEST_F(GameManagerScene, CountdownWritesTheLabelAndEndsOnceAsCompleteWhenTimeRunsOut) {
    load();
    step();
    EXPECT_EQ(ui->timeText->text, "1:59");
    gm->remaningTime = 0.3f;
    world.step(0.5f);  // a long frame takes the clock below zero
    EXPECT_EQ(ui->timeText->text, "0:0");
    EXPECT_TRUE(gm->UpdatePause);
    EXPECT_EQ(gm->levelManager->levelStatus, LevelManager::Complete);
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_EQ(dialogue->levelTitleString, "Level Complete");
    int credited = prefs().getInt("Cash");
    step(10);
    EXPECT_EQ(prefs().getInt("Cash"), credited) << "the dialogue is shown once";
}

TEST_F(GameManagerScene, CompleteAndFailInOneFrameEndsAsComplete) {
    load();
    step();
    gm->levelComplete = true;
    gm->gameOver = true;
    step();
    EXPECT_EQ(gm->levelManager->levelStatus, LevelManager::Complete);
    EXPECT_TRUE(analytics().sent("Level 0 Complete")) << "\"Level\" was never stored, so N is 0";
}

TEST_F(GameManagerScene, HitDamageLowersHealthAndFailsAtZero) {
    load();
    step();
    gm->health = 31;
    gm->hitDamage(30);
    EXPECT_EQ(gm->health, 1);
    EXPECT_FALSE(gm->gameOver);
    gm->health = 25;
    gm->hitDamage(30);
    EXPECT_EQ(gm->health, -5);
    EXPECT_EQ(ui->currentHealthText->text, "-5");
    EXPECT_TRUE(gm->gameOver);
    step();
    EXPECT_EQ(gm->levelManager->levelStatus, LevelManager::Fail);
    EXPECT_EQ(dialogue->levelTitleString, "Level Failed");
}

TEST_F(GameManagerScene, PauseStopsTheClockAndResumeRestartsIt) {
    load();
    step();
    gm->Pause();
    float left = gm->remaningTime;
    step(30);
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_FLOAT_EQ(gm->remaningTime, left);
    gm->Resume();
    step(30);
    EXPECT_LT(gm->remaningTime, left);
}

TEST_F(GameManagerScene, NextRaisesTheUnlockedCountOnlyFromTheHighestLevel) {
    struct Case {
        int level;
        int unlocked;
        int wantLevel;
        int wantUnlocked;
    } cases[] = {{5, 5, 6, 6}, {5, 7, 6, 7}, {20, 20, 21, 20}, {0, 0, 1, 1}};
    load();
    for (auto c : cases) {
        SCOPED_TRACE(c.level);
        prefs().setInt("Level", c.level);
        prefs().setInt("UnlockedLevels", c.unlocked);
        gm->Next();
        EXPECT_EQ(prefs().getInt("Level"), c.wantLevel);
        EXPECT_EQ(prefs().getInt("UnlockedLevels"), c.wantUnlocked);
    }
}

TEST_F(GameManagerScene, ResultNumbersAndTheSingleCashCredit) {
    struct Case {
        LevelManager::LevelStatus status;
        float left;
        int earning;
        int bonus;
        int total;
        const char* title;
    } cases[] = {{LevelManager::Complete, 37.6f, 45, 37, 82, "Level Complete"},
                 {LevelManager::Fail, 80.9f, 12, 80, 92, "Level Failed"},
                 {LevelManager::TimeUp, -0.4f, 3, 0, 3, "Time Up"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.title);
        prefs().setInt("Cash", 1000);
        load();
        gm->remaningTime = c.left;
        gm->levelManager->levelStatus = c.status;
        gm->levelManager->earning = c.earning;
        dialogue->ShowDialogue(gm->levelManager.get());
        EXPECT_EQ(dialogue->spendTime, 120 - static_cast<int>(c.left));
        EXPECT_EQ(dialogue->bonus, c.bonus);
        EXPECT_EQ(dialogue->total, c.total);
        EXPECT_EQ(dialogue->titleText->text, c.title);
        EXPECT_EQ(dialogue->totalText->text, std::to_string(c.total));
        EXPECT_EQ(prefs().getInt("Cash"), 1000 + c.total);
    }
}

TEST_F(GameManagerScene, EarningIsTheStuntScorePlusThreeForEveryCheckpoint) {
    load();
    step();
    gm->vehicle->getComponent<vehicle::StuntDetector>()->score = 123.9f;
    gm->levelManager->CalculateStats(12.5f);
    EXPECT_EQ(gm->levelManager->earning, 123 + 3 * 4);
    EXPECT_FLOAT_EQ(gm->levelManager->clearTime, 107.5f);
}

}  // namespace
