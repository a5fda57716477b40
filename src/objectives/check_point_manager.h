#pragma once

#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace objectives {

class CheckPointManager;

// A checkpoint volume of a level; driving through it collects it.
class CheckPoint final : public platform::Behaviour {
public:
    platform::Ref<CheckPointManager> checkPointManager;  // on this object or the nearest parent

    static platform::Reflect<CheckPoint> reflect();

protected:
    void onStart() override;
    void onTriggerEnter(platform::Collider& other) override;
};

// Counts a level's checkpoints; the level is complete once all of them are collected, in any order.
class CheckPointManager final : public platform::Behaviour {
public:
    std::vector<platform::Ref<CheckPoint>> checkPoints;  // active checkpoints at the start, hierarchy order
    int32_t totalCheckPoints = 0;                        // how many
    int32_t collectedCheckPoint = 0;                     // collected so far
    int32_t remaningCheckPoint = 0;                      // set in the scene only

    void Collect(CheckPoint* checkPoint);
    // Writes collected/total to the HUD.
    void UpdateUI();

    static platform::Reflect<CheckPointManager> reflect();

protected:
    void onStart() override;
};

}  // namespace objectives
