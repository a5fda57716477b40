#pragma once

#include <cstdint>
#include <string>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace session {

// The level being played, as the level's own parts (checkpoints, finish lines, fail zones, parking
// spots) see it: they tell it that an objective is met or the level is lost, and read the
// player's vehicle from it. The game manager is the one level session of a scene; the parts hold
// it by this role so that they need nothing of the game's controller.
class LevelSession : public platform::Behaviour {
public:
    // An objective of the level is met: the level ends as won on the controller's next frame.
    virtual void objectiveMet() = 0;
    // The level is lost for `reason`, unless an earlier reason was given.
    virtual void loseLevel(const std::string& reason) = 0;
    // The player's car is inside a fail zone whose loss is named `reason` (the water), so that
    // a fall while it is in there names that instead; left with the same reason, it is out.
    virtual void enterLossZone(const std::string& reason) = 0;
    virtual void leaveLossZone(const std::string& reason) = 0;
    // The player's vehicle, or null before the level has placed one.
    virtual platform::Object* playerVehicle() const = 0;
    // The HUD shows checkpoints collected of the level's total.
    virtual void showCheckPoints(int32_t collected, int32_t total) = 0;

    // The session of the world's scene, or null in a scene without one (a part then has no one to
    // tell, and says so in the log).
    static LevelSession* of(platform::World& world);

    static platform::Reflect<LevelSession> reflect();
};

// Registers the role with the scene files, so that fields may name it.
void registerSessionTypes();

}  // namespace session
