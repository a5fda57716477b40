/*
 * Follows a level from the stored choices to the credited result. Loading turns the preferences
 * for level, vehicle and mode into a running scene; the frames then count the clock down and look
 * at the completion and failure flags. Once the level ends, the dialogue shows the figures and the
 * cash is credited a single time. Preferences outlive a load, so cases that share a test set again
 * the values they depend on.
 */
#include "gameplay_fixture.h"

using namespace platform;
using gameplay::GameManager;
using gameplay::LevelManager;
using nytest::GameplayScene;

namespace {

TEST(GameManager, TimeLabelShowsMinutesAndSignedSeconds) {
    // Minutes and seconds are both cut toward zero and not padded, so -61 gives -1 and -1, and
    // -1.5 keeps its sign in the seconds. A value too large for an int is held at 2147483647,
    // which is 35791394 minutes and 7 seconds.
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
    // The start event is looked for after a first frame, not straight after loading.
    step();
    EXPECT_TRUE(analytics().sent("Level 1 start with car 1"));
}

TEST_F(GameManagerScene, StoredChoicesPickLevelVehicleAndMode) {
    // The mode must match "CarrierMode" exactly, case included; an empty or different string plays
    // the free run. That differs from a mode that was never stored, which plays the career. The
    // stored level number is kept in levelNo even when the free run is played.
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
    // The callback switches testMode on as part of loading, in time for the choice of level. The
    // mode then overwrites the stored preferences, so the free run and level 2 set above are lost.
    load([](GameManager& g) { g.testMode = true; });
    EXPECT_EQ(prefs().getInt("Level"), 1);
    EXPECT_EQ(prefs().getInt("Vehicle"), 1);
    EXPECT_EQ(prefs().getString("PlayMode"), "CarrierMode");
    EXPECT_EQ(gm->levelManager->object().name(), "Level1");
}

// The scene has two levels, so 21 plays level 2, and vehicle 0 plays vehicle 1. The preferences
// keep their values, so the numbers are limited again on each load.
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

TEST_F(GameManagerScene, CountdownWritesTheLabelAndEndsOnceWhenTimeRunsOut) {
    // The same timeout ends a career level as Time Up but a free run as Complete. The first labels
    // come after one frame, when slightly less than 120 or 300 seconds is left, and cutting the
    // fraction gives 1:59 and 4:59.
    struct Case {
        const char* mode;
        LevelManager::LevelStatus status;
        const char* title;
        const char* firstLabel;
    } cases[] = {{"CarrierMode", LevelManager::TimeUp, "Time Up", "1:59"},
                 {"FreeMode", LevelManager::Complete, "Level Complete", "4:59"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.mode);
        prefs().setString("PlayMode", c.mode);
        prefs().setInt("Level", 1);
        prefs().setInt("UnlockedLevels", 1);
        load();
        step();
        EXPECT_EQ(ui->timeText->text, c.firstLabel);
        gm->remaningTime = 0.3f;
        // 0.3 - 0.5 leaves -0.2, which the label cuts to 0:0.
        world.step(0.5f);  // a long frame takes the clock below zero
        EXPECT_EQ(ui->timeText->text, "0:0");
        EXPECT_TRUE(gm->UpdatePause);
        EXPECT_EQ(dialogue->levelCompleteObjects->activeSelf(), c.status == LevelManager::Complete);
        EXPECT_EQ(gm->levelManager->levelStatus, c.status);
        EXPECT_FALSE(hud->activeSelf());
        EXPECT_EQ(dialogue->levelTitleString, c.title);
        EXPECT_EQ(dialogue->bonus, 0);
        int credited = prefs().getInt("Cash");
        step(10);
        EXPECT_EQ(prefs().getInt("Cash"), credited) << "the dialogue is shown once";
        if (c.status == LevelManager::Complete) {
            // Level and UnlockedLevels are both 1 here, which in career mode would unlock level 2.
            // In a free run the level number still moves on while the unlocked count stays.
            gm->Next();
            EXPECT_EQ(prefs().getInt("UnlockedLevels"), 1) << "a free run unlocks nothing";
            EXPECT_EQ(prefs().getInt("Level"), 2);
        }
    }
}

TEST_F(GameManagerScene, CompleteAndFailInOneFrameEndsAsComplete) {
    load();
    step();
    // Both flags are raised before the step, so one frame sees them together and completion must
    // be tested first. The event takes its number from the stored preference, not from levelNo,
    // which is 1 here.
    gm->levelComplete = true;
    gm->gameOver = true;
    step();
    EXPECT_EQ(gm->levelManager->levelStatus, LevelManager::Complete);
    EXPECT_TRUE(analytics().sent("Level 0 Complete")) << "\"Level\" was never stored, so N is 0";
}

TEST_F(GameManagerScene, HitDamageLowersHealthAndFailsAtZero) {
    load();
    step();
    // 31 - 30 leaves 1 and the level goes on; 25 - 30 gives -5, which is neither held at 0 nor
    // hidden in the label. hitDamage raises gameOver at once, but the status changes in the next
    // frame.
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
    // Frames still run while paused, but at a time scale of 0 they take nothing off the clock.
    step(30);
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_FLOAT_EQ(gm->remaningTime, left);
    gm->Resume();
    step(30);
    EXPECT_LT(gm->remaningTime, left);
}

TEST_F(GameManagerScene, NextRaisesTheUnlockedCountOnlyFromTheHighestLevel) {
    // Level goes up by one in each case. The unlocked count follows when the finished level equals
    // it (5 and 5 give 6), not when an earlier level is replayed (5 and 7 stay at 7), and it stops
    // at 20. Level may still become 21, which loading then limits. Next reads the preferences on
    // each call, so one load serves all cases.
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
    // earning here leaves out the coins, while the dialogue's earning includes them. The bonus is
    // the whole seconds left, paid for a completed level alone: 45 + 20 + 37 = 102. The time shown
    // is 120 minus the whole seconds left, so 37.6 gives 83 s or 1:23. A clock at -0.4 counts as 0
    // and gives 2:00, with the seconds padded, unlike in timeLabel.
    struct Case {
        LevelManager::LevelStatus status;
        float left;
        int earning;
        int coins;
        int bonus;
        int total;
        const char* title;
        bool next;
        const char* time;
    } cases[] = {{LevelManager::Complete, 37.6f, 45, 0, 37, 82, "Level Complete", true, "1:23"},
                 {LevelManager::Complete, 37.6f, 45, 20, 37, 102, "Level Complete", true, "1:23"},
                 {LevelManager::Fail, 80.9f, 12, 0, 0, 12, "Level Failed", false, "0:40"},
                 {LevelManager::TimeUp, 20, 30, 0, 0, 30, "Time Up", false, "1:40"},
                 {LevelManager::TimeUp, -0.4f, 3, 2, 0, 5, "Time Up", false, "2:00"}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.title << " " << c.left);
        // Reset for each case, so that the last check sees this case's credit alone.
        prefs().setInt("Cash", 1000);
        load();
        step();
        for (int i = 0; i < c.coins; ++i) {
            economy::EconomyManager::Instance()->AddTempEarning(1);
        }
        gm->remaningTime = c.left;
        // Four checkpoints earn 12; the stunts earn the rest.
        gm->vehicle->getComponent<vehicle::StuntDetector>()->score = static_cast<float>(c.earning - 12);
        // The time-out comes from a scene event; the others through the controller's flags.
        if (c.status == LevelManager::TimeUp) {
            // Ends the level directly, without a frame, so the clock needs no correction as it
            // does below.
            gm->TimeUp();
        } else {
            (c.status == LevelManager::Fail ? gm->gameOver : gm->levelComplete) = true;
            gm->remaningTime += nytest::kDt;  // the frame's countdown takes this off again
            step();
        }
        ASSERT_TRUE(gm->UpdatePause);
        EXPECT_EQ(gm->levelManager->levelStatus, c.status);
        EXPECT_EQ(dialogue->spendTime, 120 - static_cast<int>(c.left));
        EXPECT_EQ(dialogue->coins, c.coins);
        EXPECT_EQ(dialogue->earning, c.earning + c.coins);
        EXPECT_EQ(dialogue->bonus, c.bonus);
        EXPECT_EQ(dialogue->total, c.total);
        EXPECT_EQ(dialogue->titleText->text, c.title);
        EXPECT_EQ(dialogue->totalText->text, std::to_string(c.total));
        EXPECT_EQ(dialogue->timeText->text, c.time);
        EXPECT_EQ(dialogue->coinsText->text, std::to_string(c.coins));
        EXPECT_EQ(dialogue->levelCompleteObjects->activeSelf(), c.next) << "Next only after a win";
        EXPECT_EQ(dialogue->levelFailObjects->activeSelf(), !c.next);
        EXPECT_EQ(prefs().getInt("Cash"), 1000 + c.total);
    }
}

TEST(ResultRating, StarsComeFromTheOutcomeAndTheTimeLeft) {
    // A completed level rates 8 with 60 of the 120 seconds left, 5 from 1 second up and 2 below
    // that, even with the clock under zero. Other outcomes rate 0 however much time is left, as
    // Fail and Playing with 100 seconds show.
    struct Case {
        LevelManager::LevelStatus status;
        float left;
        int rating;
        int stars;
    } cases[] = {{LevelManager::Complete, 60, 8, 3},   {LevelManager::Complete, 59.9f, 5, 2},
                 {LevelManager::Complete, 1, 5, 2},    {LevelManager::Complete, 0.9f, 2, 1},
                 {LevelManager::Complete, -0.5f, 2, 1}, {LevelManager::Fail, 100, 0, 0},
                 {LevelManager::TimeUp, 0, 0, 0},      {LevelManager::Playing, 100, 0, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " " << c.left);
        int rating = results::resultRating(c.status, c.left, 120);
        EXPECT_EQ(rating, c.rating);
        EXPECT_EQ(results::starsForRating(rating), c.stars);
    }
}

TEST_F(GameManagerScene, EarningIsTheStuntScorePlusThreeForEveryCheckpoint) {
    load();
    step();
    gm->vehicle->getComponent<vehicle::StuntDetector>()->score = 123.9f;
    // The argument is the time left, so clearTime is 120 - 12.5 = 107.5. The score loses its
    // fraction before the checkpoints are added: 123 + 12 = 135.
    gm->levelManager->CalculateStats(12.5f);
    EXPECT_EQ(gm->levelManager->earning, 123 + 3 * 4);
    EXPECT_FLOAT_EQ(gm->levelManager->clearTime, 107.5f);
}

}  // namespace
