#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace gameplay {

// One level of the gameplay scene: where the vehicle starts, the time limit and starting health,
// and, once the level has ended, its outcome, clear time and earning.
class LevelManager final : public platform::Behaviour {
public:
    enum LevelStatus : int32_t { Complete = 0, Fail = 1, TimeUp = 2, Locked = 3, Unlocked = 4, Playing = 5 };

    LevelStatus levelStatus = Complete;          // the outcome, set when the level ends
    platform::Ref<platform::Object> SpawnPoint;  // the vehicle starts at its world pose
    float totalTime = 0;                         // seconds: the time limit
    int32_t playerHelth = 0;                     // starting health
    float clearTime = 0;                         // seconds spent, set by CalculateStats
    int32_t earning = 0;                         // money earned, set by CalculateStats
    int32_t bonus = 0;                           // the prize for winning the level, set in the scene

    // Fills clearTime and earning: the stunt score plus 3 for every checkpoint of the level and the
    // level's bonus when it was won, or 3 for every checkpoint driven through when it was lost or
    // the time ran out.
    void CalculateStats(float remaningTime);

    friend auto reflectEnum(LevelStatus) {
        return platform::Enum<LevelStatus>("LevelStatus")
            .value("Complete", Complete)
            .value("Fail", Fail)
            .value("TimeUp", TimeUp)
            .value("Locked", Locked)
            .value("Unlocked", Unlocked)
            .value("Playing", Playing);
    }

    static platform::Reflect<LevelManager> reflect();
};

}  // namespace gameplay
