/*
 * Works out what an ended level paid and how long it took. CalculateStats takes the time left from
 * its caller and gathers the rest from the player's vehicle, the checkpoint manager on the same
 * object and levelStatus. That status must be set before the call, because it decides which
 * checkpoints pay and whether the bonus is added.
 */
#include "gameplay/level_manager.h"

#include <algorithm>

#include "gameplay/car.h"
#include "gameplay/game_manager.h"
#include "objectives/check_point_manager.h"
#include "platform/core/log.h"
#include "platform/vehicle/stunt_detector.h"

namespace gameplay {

void LevelManager::CalculateStats(float remaningTime) {
    clearTime = totalTime - remaningTime;
    float score = 0;
    GameManager* gm = GameManager::Instance();
    Car* car = gm->vehicle ? gm->vehicle->getComponent<Car>() : nullptr;
    if (car && car->stuntDetect) {
        score = car->stuntDetect->score;
    } else {
        platform::log::warn("gameplay",
                            "the level's vehicle has no Car with a stunt detector: no stunt score");
    }
    int32_t checkPoints = 0;
    if (auto* manager = getComponent<objectives::CheckPointManager>()) {
        // A won level pays for all of them; a lost one only for those driven through.
        checkPoints = levelStatus == Complete ? static_cast<int32_t>(manager->checkPoints.size())
                                              : std::max(0, manager->collectedCheckPoint);
    } else {
        platform::log::warn("gameplay", "level \"" + object().name() + "\" has no CheckPointManager");
    }
    // The score loses its fraction before the sum: 120.7 with 4 paid checkpoints gives 120 + 12 =
    // 132. Saturating arithmetic holds a huge total at the integer limit instead of letting it
    // wrap to a negative earning.
    earning = platform::math::saturatingAdd(platform::math::truncToInt(score),
                                            platform::math::saturatingMul(3, checkPoints));
    // The level's prize, for winning it: the career's economy (docs/economy.md).
    if (levelStatus == Complete) {
        // A negative bonus counts as 0, so winning cannot take money away.
        earning = platform::math::saturatingAdd(earning, std::max(bonus, 0));
    }
}

platform::Reflect<LevelManager> LevelManager::reflect() {
    return platform::Reflect<LevelManager>("LevelManager")
        .field("levelStatus", &LevelManager::levelStatus)
        .field("SpawnPoint", &LevelManager::SpawnPoint)
        .field("totalTime", &LevelManager::totalTime)
        .field("playerHelth", &LevelManager::playerHelth)
        .field("clearTime", &LevelManager::clearTime)
        .field("earning", &LevelManager::earning)
        .field("bonus", &LevelManager::bonus)
        .method("CalculateStats", &LevelManager::CalculateStats);
}

}  // namespace gameplay
