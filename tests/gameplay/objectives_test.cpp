/*
 * Plays through the ways a level can progress, succeed or fail: checkpoints, coins, reset points,
 * the finish line, fail triggers and a fall below the world. The tests load the shared gameplay
 * scene, bring the car into a volume with drive() or send a trigger event for another collider,
 * then read the outcome from the game manager, the UI texts and the stored values. Completion and
 * failure meet in the flags levelComplete and gameOver, whatever caused them.
 */
#include "gameplay_fixture.h"

using namespace platform;
using nytest::GameplayScene;

namespace {

using Objectives = GameplayScene;

TEST_F(Objectives, CheckpointsCompleteTheLevelInAnyOrder) {
    load();
    step();
    Object* level = &gm->levelManager->object();
    EXPECT_EQ(ui->checkPointText->text, "0/4");
    for (const char* name : {"CheckPoint2", "CheckPoint0", "CheckPoint3"}) {
        drive(level->find(name));
        EXPECT_FALSE(level->find(name)->activeSelf()) << "a collected checkpoint is gone";
    }
    EXPECT_EQ(ui->checkPointText->text, "3/4");
    EXPECT_FALSE(gm->levelComplete);
    drive(level->find("CheckPoint1"));
    EXPECT_EQ(ui->checkPointText->text, "4/4");
    EXPECT_TRUE(gm->levelComplete);
    // Reaching the goal sets levelComplete at once, but the pause is checked only after a further
    // frame.
    step();
    EXPECT_TRUE(gm->UpdatePause);
}

TEST_F(Objectives, VolumesIgnoreCollidersThatAreNotTheCar) {
    load();
    step();
    Object* level = &gm->levelManager->object();
    Object* other = world.createObject("Rock");
    // The two volumes look for different tags: this rock must not count for a checkpoint, yet it
    // is what sets off the fail trigger below.
    other->setTag("GameOver");
    auto* rock = other->addComponent<BoxCollider>();
    world.sendTriggerEnter(*level->find("CheckPoint0"), *rock);
    EXPECT_EQ(ui->checkPointText->text, "0/4");
    Object* fail = world.createObject("Water");
    fail->addComponent<objectives::GameOverTriger>()->gameManager = gm;
    drive(fail);
    EXPECT_FALSE(gm->gameOver) << "a fail trigger does not react to \"Car\"";
    world.sendTriggerEnter(*fail, *rock);
    EXPECT_TRUE(gm->gameOver);
}

TEST_F(Objectives, CoinsCountInTheTemporaryEarningOnly) {
    // Stored before load() and different from 0, so that both an overwrite and an addition during
    // play would show.
    prefs(world).setInt("Cash", 7);
    load();
    step();
    for (auto type : {objectives::Collectable::Coin, objectives::Collectable::Coin,
                      objectives::Collectable::Money, objectives::Collectable::Coin}) {
        Object* pick = world.createObject("Pick");
        pick->addComponent<objectives::Collectable>()->type = type;
        drive(pick);
        // A coin disappears when picked up. The Money item stays active and adds nothing, which is
        // why four pickups give an earning of 3.
        EXPECT_EQ(pick->activeSelf(), type != objectives::Collectable::Coin);
    }
    EXPECT_EQ(economy::EconomyManager::Instance()->TempEarning, 3);
    EXPECT_EQ(prefs(world).getInt("Cash"), 7);
}

TEST_F(Objectives, ResetGoesBackToTheLastResetPointPassed) {
    load();
    step();
    Object* level = &gm->levelManager->object();
    auto* resets = level->getComponent<objectives::ResetManager>();
    EXPECT_EQ(resets->currentResetPoint.get(), level->find("ResetA")) << "the first reset point at the start";
    drive(level->find("ResetA"));
    drive(level->find("ResetB"));
    // Going back over A after B makes A current again, so the order of passing counts and not the
    // order in the level.
    drive(level->find("ResetA"));
    // Far from the expected position, so a reset that does nothing cannot pass.
    gm->vehicle->setPosition({0, 50, 0});
    ui->ResetCar();
    EXPECT_FLOAT_EQ(gm->vehicle->position().x, 10);
    EXPECT_FLOAT_EQ(gm->vehicle->position().y, 1);
}

TEST_F(Objectives, FinishLineHidesTheVehicleAndCompletesTheLevel) {
    load();
    step();
    Object* finish = world.createObject("Finish");
    finish->addComponent<objectives::FinishLine>();
    drive(finish);
    EXPECT_FALSE(gm->vehicle->activeSelf());
    EXPECT_TRUE(gm->levelComplete);
    // A "Car" collider on an object without a parent only completes the level.
    gm->levelComplete = false;
    Object* loose = world.createObject("Loose");
    loose->setTag("Car");
    // This collider has no parent to hide, and the finish line must cope with that. As
    // levelComplete was cleared just before, only this entry can have set it again.
    world.sendTriggerEnter(*finish, *loose->addComponent<BoxCollider>());
    EXPECT_TRUE(gm->levelComplete);
}

TEST_F(Objectives, VehicleBelowTheWorldFailsTheLevel) {
    load();
    gm->vehicle->addComponent<gameplay::Vehicle>()->gameManager = gm;
    step();
    gm->vehicle->setPosition({0, 0, 0});
    step();
    EXPECT_FALSE(gm->gameOver) << "exactly 0 does not fail";
    // The comparison is strict and uses the height of the vehicle's position: 0 passes, one
    // hundredth below it fails.
    gm->vehicle->setPosition({0, -0.01f, 0});
    step(2);
    EXPECT_TRUE(gm->gameOver);
    EXPECT_EQ(gm->levelManager->levelStatus, gameplay::LevelManager::Fail);
}

}  // namespace
