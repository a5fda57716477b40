#pragma once

#include <cstdint>

#include "platform/store/prefs.h"

namespace platform {
class World;
}

// What the scenes hand each other through the preference store (the level to play, how far the
// career is open, the play mode, the vehicle, the controls), read and written as the game's own
// types. A reader names what it takes when nothing is stored, as each scene always has.
namespace progress {

class Progress {
public:
    enum class PlayMode { Career, Free };
    enum class Controls {
        Unset,  // nothing stored yet (a first run)
        Steering,
        Tilt,
        Buttons,
        Other,  // a name the game never writes
    };

    explicit Progress(platform::Prefs& store) : store_(store) {}
    explicit Progress(platform::World& world);

    // The number of the level to play, from 1.
    int32_t level(int32_t ifNone) const;
    bool setLevel(int32_t number);
    // Levels 1 to this are open.
    int32_t unlockedLevels(int32_t ifNone) const;
    bool setUnlockedLevels(int32_t count);
    // The number of the chosen vehicle, from 1.
    int32_t vehicle(int32_t ifNone) const;
    bool setVehicle(int32_t number);

    // The career is played when it is stored, or nothing is; the free run only when it is stored.
    // A mode the game never writes is neither.
    bool careerMode() const;
    bool freeMode() const;
    bool setPlayMode(PlayMode mode);

    // The bests of a career level, once it was won.
    struct Best {
        int32_t stars = 0;     // 0: never won
        int32_t seconds = -1;  // -1: never won
    };
    Best best(int32_t level) const;
    // Keeps a won run's stars and time where they beat the level's bests (both in one write);
    // true when either did, as a first win does.
    bool recordWin(int32_t level, int32_t stars, int32_t seconds);

    // Time attack is the mode chosen on the mode screen.
    bool timeAttack() const;
    // The fastest time attack win of a career level, in hundredths of a second; -1 before one.
    int32_t timeAttackBest(int32_t level) const;
    // Keeps a time attack win that beats the level's best, with the mode's new score, in one
    // write; true when it did.
    bool recordTimeAttack(int32_t level, int32_t hundredths, int32_t score);
    int32_t timeAttackScore() const;

    Controls controls() const;
    // The scheme and its number (0 buttons, 1 tilt, 2 wheel), in one write so a kill cannot leave
    // them apart.
    bool setControls(Controls scheme);

private:
    platform::Prefs& store_;
};

}  // namespace progress
