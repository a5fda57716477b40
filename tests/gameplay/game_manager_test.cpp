/*
 * Checks how a level is chosen, run, ended and paid for. Stored preferences go in before load(),
 * whose start-up picks level, vehicle and mode from them. The tests then set the manager's clock,
 * health or flags directly and step a frame, since the flags only take effect when the manager
 * next updates. The outcome is read from the level's status, the result dialogue, the stored cash
 * and the analytics events. Preferences outlast a load within one test, so table-driven tests
 * store the values they depend on again for each case.
 */
#include <functional>

#include "economy/vehicle_save_file.h"
#include "gameplay_fixture.h"
#include "platform/store/data_folder.h"
#include "support/temp_folder.h"

using namespace platform;
using gameplay::GameManager;
using gameplay::LevelManager;
using nytest::GameplayScene;

namespace {

// The seconds are cut to a whole number, then split by 60 without padding: 65.4 becomes 65, which
// is 1 and 5. Both parts keep the sign, so -61 gives -1 and -1. A value too large for an int is
// held at 2147483647, which is 35791394 minutes and 7 seconds.
TEST(GameManager, TimeLabelShowsMinutesAndSignedSeconds) {
    struct Case {
        float seconds;
        const char* label;
    } cases[] = {{65.4f, "1:5"},  {600, "10:0"},  {9.9f, "0:9"},        {0.6f, "0:0"},
                 {-1.5f, "0:-1"}, {-61, "-1:-1"}, {1e20f, "35791394:7"}};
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
    EXPECT_TRUE(analytics(world).sent("Level 1 start with car 1"));
}

// The mode is compared exactly: only "CarrierMode" plays the numbered level, while an empty or
// differently cased text plays the free-mode level. The level number stays 2 even then, so events
// and Next() still have a number to work with.
TEST_F(GameManagerScene, StoredChoicesPickLevelVehicleAndMode) {
    struct Case {
        const char* mode;
        const char* level;
    } cases[] = {
        {"CarrierMode", "Level2"}, {"FreeMode", "FreeMode"}, {"", "FreeMode"}, {"carriermode", "FreeMode"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.mode);
        prefs(world).setInt("Level", 2);
        prefs(world).setInt("Vehicle", 2);
        prefs(world).setString("PlayMode", c.mode);
        load();
        EXPECT_EQ(gm->levelManager->object().name(), c.level);
        EXPECT_EQ(gm->vehicle->name(), "Vehicle2");
        EXPECT_EQ(gm->levelNo, 2);
    }
}

TEST_F(GameManagerScene, TestModeStoresLevelOneVehicleOneAndCareer) {
    prefs(world).setInt("Level", 2);
    prefs(world).setString("PlayMode", "FreeMode");
    // The flag is set before the start-up runs, which is when the stored level and mode are
    // overwritten.
    load([](GameManager& g) { g.testMode = true; });
    EXPECT_EQ(prefs(world).getInt("Level"), 1);
    EXPECT_EQ(prefs(world).getInt("Vehicle"), 1);
    EXPECT_EQ(prefs(world).getString("PlayMode"), "CarrierMode");
    EXPECT_EQ(gm->levelManager->object().name(), "Level1");
}

// The fixture has two levels and two vehicles, so 21 is brought down to 2 and 0 up to 1. Only the
// manager's own numbers are corrected; the preferences keep what was stored.
TEST_F(GameManagerScene, StoredNumbersOutsideTheListsPlayTheNearestWithoutWriting) {
    prefs(world).setInt("Level", 21);
    prefs(world).setInt("Vehicle", 0);
    load();
    EXPECT_EQ(gm->levelManager->object().name(), "Level2");
    EXPECT_EQ(gm->vehicle->name(), "Vehicle1");
    EXPECT_EQ(prefs(world).getInt("Level"), 21) << "the stored value stays as it was";
    EXPECT_EQ(prefs(world).getInt("Vehicle"), 0);
    EXPECT_TRUE(log::contains("stored level 21 does not exist; playing level 2"));
    EXPECT_EQ(gm->levelNo, 2) << "the events name the level played";
    step();
    EXPECT_TRUE(analytics(world).sent("Level 2 start with car 1"));
}

// One frame of 1/60 s leaves just under 120 s or 300 s, which is cut to 1:59 or 4:59. Running out
// of time loses a career level but completes a free run.
TEST_F(GameManagerScene, CountdownWritesTheLabelAndEndsOnceWhenTimeRunsOut) {
    struct Case {
        const char* mode;
        LevelManager::LevelStatus status;
        const char* title;
        const char* firstLabel;
    } cases[] = {{"CarrierMode", LevelManager::TimeUp, "Time Up", "1:59"},
                 {"FreeMode", LevelManager::Complete, "Level Complete", "4:59"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.mode);
        prefs(world).setString("PlayMode", c.mode);
        prefs(world).setInt("Level", 1);
        prefs(world).setInt("UnlockedLevels", 1);
        load();
        step();
        EXPECT_EQ(ui->timeText->text, c.firstLabel);
        gm->remaningTime = 0.3f;
        // 0.3 s less 0.5 s is -0.2 s, yet the label must not show a negative time.
        world.step(0.5f);  // a long frame takes the clock below zero
        EXPECT_EQ(ui->timeText->text, "0:0");
        EXPECT_TRUE(gm->UpdatePause);
        EXPECT_EQ(dialogue->levelCompleteObjects->activeSelf(), c.status == LevelManager::Complete);
        EXPECT_EQ(gm->levelManager->levelStatus, c.status);
        EXPECT_FALSE(hud->activeSelf());
        EXPECT_EQ(dialogue->levelTitleString, c.title);
        EXPECT_EQ(dialogue->bonus, 0);
        // Read after the ending frame, so the ten frames that follow would reveal a second credit.
        int credited = prefs(world).getInt("Cash");
        step(10);
        EXPECT_EQ(prefs(world).getInt("Cash"), credited) << "the dialogue is shown once";
        if (c.status == LevelManager::Complete) {
            gm->Next();
            EXPECT_EQ(prefs(world).getInt("UnlockedLevels"), 1) << "a free run unlocks nothing";
            EXPECT_EQ(prefs(world).getInt("Level"), 2);
        }
    }
}

// Both flags are up before the manager looks at either, so this fixes their precedence: the win is
// taken first.
TEST_F(GameManagerScene, CompleteAndFailInOneFrameEndsAsComplete) {
    load();
    step();
    gm->levelComplete = true;
    gm->gameOver = true;
    step();
    EXPECT_EQ(gm->levelManager->levelStatus, LevelManager::Complete);
    EXPECT_TRUE(analytics(world).sent("Level 1 Complete"))
        << "\"Level\" was never stored: level 1 was played";
}

// Damage of 30 takes 31 to 1, which still plays on, and 25 to -5, which is shown as it is and not
// held at zero. The gameOver flag rises inside hitDamage(), but the status changes only in the
// next frame.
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

// Pausing sets the time scale to zero, so frames still run but no game time passes for the
// countdown.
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

// Next() works from the stored level, not from the one loaded, so a single load serves all cases.
// Finishing level 5 with 5 unlocked opens 6; replaying it with 7 unlocked changes nothing. The
// unlocked count stops at 20, while the stored level still goes on to 21.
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
        prefs(world).setInt("Level", c.level);
        prefs(world).setInt("UnlockedLevels", c.unlocked);
        gm->Next();
        EXPECT_EQ(prefs(world).getInt("Level"), c.wantLevel);
        EXPECT_EQ(prefs(world).getInt("UnlockedLevels"), c.wantUnlocked);
    }
}

// The bonus is the whole seconds left, paid for a win only: 37.6 s gives 37, and 45 earned plus 20
// coins plus 37 makes 102. The time spent is 120 less the whole seconds left, so 37.6 gives 83 s,
// shown as 1:23, and -0.4 counts as 0 and gives 2:00.
TEST_F(GameManagerScene, ResultNumbersAndTheSingleCashCredit) {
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
        int collected;  // checkpoints driven through; a won level pays for all four
    } cases[] = {{LevelManager::Complete, 37.6f, 45, 0, 37, 82, "Level Complete", true, "1:23", 1},
                 {LevelManager::Complete, 37.6f, 45, 20, 37, 102, "Level Complete", true, "1:23", 4},
                 {LevelManager::Fail, 80.9f, 12, 0, 0, 12, "Level Failed", false, "0:40", 0},
                 {LevelManager::Fail, 80.9f, 12, 0, 0, 12, "Level Failed", false, "0:40", 3},
                 {LevelManager::TimeUp, 20, 30, 0, 0, 30, "Time Up", false, "1:40", 2},
                 {LevelManager::TimeUp, -0.4f, 3, 2, 0, 5, "Time Up", false, "2:00", 1}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.title << " " << c.left << " " << c.collected);
        // Starting each case from the same cash makes the one credit readable as 1000 plus the
        // total.
        prefs(world).setInt("Cash", 1000);
        load();
        step();
        for (int i = 0; i < c.coins; ++i) {
            economy::EconomyManager::Instance()->AddTempEarning(1);
        }
        gm->remaningTime = c.left;
        gm->levelManager->getComponent<objectives::CheckPointManager>()->collectedCheckPoint = c.collected;
        // The checkpoints paid for earn 3 each; the stunts earn the rest.
        const int paid = c.status == LevelManager::Complete ? 4 : c.collected;
        // Works back from the wanted earning: a win of 45 needs a score of 33 beside four
        // checkpoints at 3, and a loss of 12 with three collected needs a score of 3.
        gm->vehicle->getComponent<vehicle::StuntDetector>()->score = static_cast<float>(c.earning - 3 * paid);
        // The time-out comes from a scene event; the others through the controller's flags.
        if (c.status == LevelManager::TimeUp) {
            // Ends the level within the call, so no frame passes and the clock keeps the exact
            // value set above.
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
        // The dialogue's earning already contains the coins, so the total adds only the bonus to
        // it.
        EXPECT_EQ(dialogue->earning, c.earning + c.coins);
        EXPECT_EQ(dialogue->bonus, c.bonus);
        EXPECT_EQ(dialogue->total, c.total);
        EXPECT_EQ(dialogue->titleText->text, c.title);
        EXPECT_EQ(dialogue->totalText->text, std::to_string(c.total));
        EXPECT_EQ(dialogue->timeText->text, c.time);
        EXPECT_EQ(dialogue->coinsText->text, std::to_string(c.coins));
        EXPECT_EQ(dialogue->levelCompleteObjects->activeSelf(), c.next) << "Next only after a win";
        EXPECT_EQ(dialogue->levelFailObjects->activeSelf(), !c.next);
        EXPECT_EQ(prefs(world).getInt("Cash"), 1000 + c.total);
    }
}

// The cases stand on both sides of each limit. Of 120 s, 60 left still rates 8 and 59.9 rates 5; 1
// left still rates 5 and 0.9 rates 2. Any other outcome than Complete rates 0 and gets no star,
// however much time is left.
TEST(ResultRating, StarsComeFromTheOutcomeAndTheTimeLeft) {
    struct Case {
        LevelManager::LevelStatus status;
        float left;
        int rating;
        int stars;
    } cases[] = {{LevelManager::Complete, 60, 8, 3},    {LevelManager::Complete, 59.9f, 5, 2},
                 {LevelManager::Complete, 1, 5, 2},     {LevelManager::Complete, 0.9f, 2, 1},
                 {LevelManager::Complete, -0.5f, 2, 1}, {LevelManager::Fail, 100, 0, 0},
                 {LevelManager::TimeUp, 0, 0, 0},       {LevelManager::Playing, 100, 0, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " " << c.left);
        int rating = results::resultRating(c.status, c.left, 120);
        EXPECT_EQ(rating, c.rating);
        EXPECT_EQ(results::starsForRating(rating), c.stars);
    }
}

// The score is cut to whole points, so 123.9 counts as 123. A win then adds 12 for the four
// checkpoints and the prize, 635 in all; a loss adds 3 for the one collected, 126, and no prize.
// The first calculation runs before the level has ended and pays like a win.
TEST_F(GameManagerScene, EarningIsTheStuntScorePlusThreeForEveryCheckpointPaidForAndTheWinnersPrize) {
    load();
    step();
    gm->vehicle->getComponent<vehicle::StuntDetector>()->score = 123.9f;
    gm->levelManager->getComponent<objectives::CheckPointManager>()->collectedCheckPoint = 1;
    gm->levelManager->bonus = 500;
    gm->levelManager->CalculateStats(12.5f);
    EXPECT_EQ(gm->levelManager->earning, 123 + 3 * 4 + 500)
        << "a won level pays for every checkpoint and its prize";
    // The clear time keeps its fraction: 120 less 12.5.
    EXPECT_FLOAT_EQ(gm->levelManager->clearTime, 107.5f);
    for (auto lost : {LevelManager::Fail, LevelManager::TimeUp}) {
        gm->levelManager->levelStatus = lost;
        gm->levelManager->CalculateStats(12.5f);
        EXPECT_EQ(gm->levelManager->earning, 123 + 3 * 1) << "a lost one only for those driven through";
    }
    gm->levelManager->levelStatus = LevelManager::Complete;
    gm->levelManager->bonus = -40;
    gm->levelManager->CalculateStats(12.5f);
    EXPECT_EQ(gm->levelManager->earning, 123 + 3 * 4) << "a negative prize takes nothing";
}

// The last career level (the fixture has two) ends the career: the result offers no Next but says
// that every level is done; Next itself still raises the stored level, which then plays the last.
TEST_F(GameManagerScene, TheLastCareerLevelShowsNoNext) {
    // A stored level 3 is beyond the list and plays level 2, so it counts as the last one too. A
    // free run on level 2 still offers Next, because it does not end the career.
    struct Case {
        const char* mode;
        int level;
        bool last;
    } cases[] = {{"CarrierMode", 1, false},
                 {"CarrierMode", 2, true},
                 {"CarrierMode", 3, true},
                 {"FreeMode", 2, false}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.level);
        prefs(world).setString("PlayMode", c.mode);
        prefs(world).setInt("Level", c.level);
        load();
        step();
        gm->levelComplete = true;
        step();
        EXPECT_EQ(dialogue->nextButton->activeSelf(), !c.last);
        EXPECT_EQ(dialogue->allLevelsDone->activeSelf(), c.last);
        EXPECT_EQ(gm->lastCareerLevel(), c.last);
    }
}

// A lost level names why on the result panel: the first reason counts.
TEST_F(GameManagerScene, TheFailedPanelNamesTheReason) {
    // Each case brings its loss about in its own way, so the table holds functions. The falls need
    // a Vehicle component, which the fixture's vehicles lack, linked to the manager it reports to.
    struct Case {
        const char* name;
        std::function<void(GameManager&)> lose;
        const char* says;
    } cases[] = {
        {"damage", [](GameManager& g) { g.hitDamage(1000); }, "Wrecked"},
        {"fall",
         [](GameManager& g) {
             g.vehicle->addComponent<gameplay::Vehicle>()->gameManager = &g;
             g.vehicle->setPosition({0, -3, 0});
         },
         "Fell off the course"},
        {"fall inside a water volume",
         [](GameManager& g) {
             // Set directly, this takes the place of driving into a water volume: the same fall to
             // -3 is then put down to the water.
             g.lossInVolume = GameManager::kInTheWater;
             g.vehicle->addComponent<gameplay::Vehicle>()->gameManager = &g;
             g.vehicle->setPosition({0, -3, 0});
         },
         "In the water"},
        {"water then damage",
         [](GameManager& g) {
             g.loseLevel(GameManager::kInTheWater);
             g.hitDamage(1000);
         },
         "In the water"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load();
        step();
        c.lose(*gm);
        // A fall is noticed only while a frame runs. The second frame lets the manager act on it
        // whichever of the two components is updated first.
        step();
        step();
        ASSERT_EQ(gm->levelManager->levelStatus, LevelManager::Fail);
        EXPECT_EQ(dialogue->failReasonText->text, c.says);
    }
}

// The level plays a vehicle the player owns: a stored one that the save file says is locked, or one
// outside the list, falls back to the latest one owned (the garage does the same).
TEST_F(GameManagerScene, AStoredVehicleThatIsNotOwnedFallsBackToTheLatestOwned) {
    nytest::TempFolder data;
    // Must be set before load(), which reads the save file from this folder to learn what is
    // owned.
    platform::setPersistentDataPath(data.str());
    struct Case {
        bool secondOwned;
        int stored;
        const char* plays;
    } cases[] = {{false, 2, "Vehicle1"}, {false, 99, "Vehicle1"}, {false, 0, "Vehicle1"},
                 {true, 2, "Vehicle2"},  {true, 1, "Vehicle1"},   {true, 99, "Vehicle2"}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.secondOwned << " " << c.stored);
        economy::VehicleInfoArray records;
        // Writes two records in vehicle order: the first is always unlocked, the second is locked
        // unless the case owns it.
        for (bool locked : {false, !c.secondOwned}) {
            auto info = std::make_shared<economy::VehicleInfo>();
            info->VehicleLocked = locked;
            records.push_back(info);
        }
        // The result is false when the file was written.
        ASSERT_FALSE(economy::saveSaveFile(data / "vehiclesInfo.dat", records));
        prefs(world).setInt("Vehicle", c.stored);
        load();
        EXPECT_EQ(gm->vehicle->name(), c.plays);
        // The character at index 7 of "Vehicle1" is its digit, which turns the name into the
        // number expected.
        EXPECT_EQ(gm->vehicleNo, c.plays[7] - '0');
        EXPECT_EQ(prefs(world).getInt("Vehicle"), c.stored) << "the stored choice stays for the garage";
    }
    // The path is shared by the whole process, so it must not go on naming this test's folder in
    // later tests.
    platform::setPersistentDataPath("");
}

}  // namespace
