/*
 * Drives a HUD readout of how far the finish still is. Each frame the controller's level and
 * vehicle are turned into metres; a negative result, from a missing finish, level or vehicle,
 * hides the panel and leaves the text untouched.
 */
#include "gameplay/finish_distance.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/driving_line.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_manager.h"
#include "objectives/level_volumes.h"
#include "platform/core/object.h"
#include "platform/ui/label.h"

namespace gameplay {

float FinishDistance::metresLeft(const platform::Object& level, const platform::Object& vehicle) {
    auto finishes = level.getComponentsInChildren<objectives::FinishLine>();
    if (finishes.empty()) {
        return -1;
    }
    const platform::Vec3 finish = finishes.front()->object().position();
    const platform::Vec3 at = vehicle.position();
    if (auto* line = level.getComponent<DrivingLine>(); line && line->segmentCount() > 0) {
        // Both points are projected onto the same line: 500 m left here and 80 m left at the
        // finish gives 420. Past the finish the difference is held at 0, because a negative value
        // means there is no finish line.
        const float here = line->distanceLeft(line->project(at));
        const float there = line->distanceLeft(line->project(finish));
        return std::max(here - there, 0.0f);
    }
    return std::hypot(finish.x - at.x, finish.z - at.z);
}

void FinishDistance::onFrame() {
    GameManager* gm = GameManager::Instance();
    const float left =
        gm->levelManager && gm->vehicle ? metresLeft(gm->levelManager->object(), *gm->vehicle) : -1.0f;
    if (panel && panel->activeSelf() != (left >= 0)) {
        panel->setActive(left >= 0);
    }
    if (text && left >= 0) {
        // Rounded up, so 0.2 m still reads "1 m".
        text->text = std::to_string(platform::math::clampToInt(std::ceil(left))) + " m";
    }
}

platform::Reflect<FinishDistance> FinishDistance::reflect() {
    return platform::Reflect<FinishDistance>("FinishDistance")
        .field("panel", &FinishDistance::panel)
        .field("text", &FinishDistance::text);
}

}  // namespace gameplay
