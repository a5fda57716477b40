#pragma once

#include <vector>

#include "objectives/level_volumes.h"

namespace objectives {

// Keeps the reset point the vehicle goes back to: the first of the level, then the last passed.
class ResetManager final : public platform::Behaviour {
public:
    std::vector<platform::Ref<ResetPoint>> resetPoints;  // active reset points at the start, hierarchy order
    platform::Ref<platform::Object> currentResetPoint;   // where the reset button puts the vehicle

    static platform::Reflect<ResetManager> reflect();

protected:
    void onStart() override;
};

}  // namespace objectives
