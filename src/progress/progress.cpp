/*
 * Gives typed access to the game's progress and settings in the preference store. Getters read the
 * store on every call and keep no copy, while setters pass back the store's own bool. The two
 * record methods first read the old best through the matching getter, and write only when the new
 * result improves on it.
 */
#include "progress/progress.h"

#include <algorithm>
#include <string>

#include "progress/keys.h"

namespace progress {

Progress::Progress(platform::World& world) : store_(platform::prefs(world)) {}

int32_t Progress::level(int32_t ifNone) const {
    return store_.getInt(kLevel, ifNone);
}
bool Progress::setLevel(int32_t number) {
    return store_.setInt(kLevel, number);
}

int32_t Progress::unlockedLevels(int32_t ifNone) const {
    return store_.getInt(kUnlockedLevels, ifNone);
}
bool Progress::setUnlockedLevels(int32_t count) {
    return store_.setInt(kUnlockedLevels, count);
}

int32_t Progress::vehicle(int32_t ifNone) const {
    return store_.getInt(kVehicle, ifNone);
}
bool Progress::setVehicle(int32_t number) {
    return store_.setInt(kVehicle, number);
}

// With nothing stored the mode counts as career. A stored string that is neither of the two known
// values makes both this and freeMode() false.
bool Progress::careerMode() const {
    return store_.getString(kPlayMode, kCareerMode) == kCareerMode;
}
bool Progress::freeMode() const {
    return store_.getString(kPlayMode, kCareerMode) == kFreeMode;
}

bool Progress::setPlayMode(PlayMode mode) {
    return store_.setString(kPlayMode, mode == PlayMode::Career ? kCareerMode : kFreeMode);
}

namespace {

std::string bestStarsKey(int32_t level) {
    return kBestStarsPrefix + std::to_string(level);
}
std::string bestTimeKey(int32_t level) {
    return kBestTimePrefix + std::to_string(level);
}

}  // namespace

Progress::Best Progress::best(int32_t level) const {
    Best b;
    b.stars = std::clamp(store_.getInt(bestStarsKey(level), 0), 0, 3);
    // -1 means no time is stored. A stored negative is raised to 0, so it can't be mistaken for
    // that.
    b.seconds = store_.has(bestTimeKey(level)) ? std::max(store_.getInt(bestTimeKey(level), -1), 0) : -1;
    return b;
}

// Stars and time improve independently, so the stored pair may come from two different wins: after
// 2 stars in 50 s, a win with 3 stars in 60 s stores 3 and 50. A first win is written even with 0
// stars, because its time replaces the -1.
bool Progress::recordWin(int32_t level, int32_t stars, int32_t seconds) {
    const Best before = best(level);
    const int32_t newStars = std::max(before.stars, std::clamp(stars, 0, 3));
    const int32_t clamped = std::max(seconds, 0);
    const int32_t newSeconds = before.seconds < 0 ? clamped : std::min(before.seconds, clamped);
    if (newStars == before.stars && newSeconds == before.seconds) {
        return false;
    }
    return store_.setAll({{bestStarsKey(level), newStars}, {bestTimeKey(level), newSeconds}});
}

bool Progress::timeAttack() const {
    return store_.getInt(kSelectedModeIndex, 1) == kTimeAttackMode;
}

int32_t Progress::timeAttackBest(int32_t level) const {
    const std::string key = kTimeAttackBestPrefix + std::to_string(level);
    return store_.has(key) ? std::max(store_.getInt(key, -1), 0) : -1;
}

bool Progress::recordTimeAttack(int32_t level, int32_t hundredths, int32_t score) {
    const int32_t before = timeAttackBest(level);
    const int32_t time = std::max(hundredths, 0);
    // 0 is a valid time, so only a negative value means no earlier win. Equalling the best returns
    // false and writes nothing.
    if (before >= 0 && before <= time) {
        return false;
    }
    return store_.setAll(
        {{kTimeAttackBestPrefix + std::to_string(level), time}, {kBestScoreTimeAttack, score}});
}

int32_t Progress::timeAttackScore() const {
    return std::max(store_.getInt(kBestScoreTimeAttack, 0), 0);
}

Progress::Controls Progress::controls() const {
    const std::string name = store_.getString(kControls, "");
    if (name.empty()) {
        return Controls::Unset;
    }
    // A stored name outside the three known ones gives Other, which keeps it apart from a choice
    // never made.
    return name == kSteering  ? Controls::Steering
           : name == kTilt    ? Controls::Tilt
           : name == kButtons ? Controls::Buttons
                              : Controls::Other;
}

// Unset and Other are stored as the steering wheel, type 2. The name and the number describe the
// same choice, so they are written in one call.
bool Progress::setControls(Controls scheme) {
    const char* name = scheme == Controls::Tilt ? kTilt : scheme == Controls::Buttons ? kButtons : kSteering;
    const int32_t type = scheme == Controls::Tilt ? 1 : scheme == Controls::Buttons ? 0 : 2;
    return store_.setAll({{kControls, std::string(name)}, {kControllerType, type}});
}

}  // namespace progress
