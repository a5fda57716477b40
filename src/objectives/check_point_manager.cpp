/*
 * Counts checkpoints as they are driven through and reports to the level session. A checkpoint
 * looks up its manager at start and passes itself to Collect when a "Car" collider enters; the
 * manager hides it, refreshes the HUD and compares its count with the total taken at its own
 * start.
 */
#include "objectives/check_point_manager.h"

#include "platform/physics/collider.h"
#include "session/level_session.h"

namespace objectives {

void CheckPoint::onStart() {
    checkPointManager = object().getComponentInParent<CheckPointManager>();
}

void CheckPoint::onTriggerEnter(platform::Collider& other) {
    if (other.object().compareTag("Car") && checkPointManager) {
        checkPointManager->Collect(this);
    }
}

void CheckPointManager::onStart() {
    checkPoints.clear();
    for (CheckPoint* c : object().getComponentsInChildren<CheckPoint>()) {
        checkPoints.emplace_back(c);
    }
    // The total is fixed here, so checkpoints added or activated later do not raise it.
    totalCheckPoints = static_cast<int32_t>(checkPoints.size());
    UpdateUI();
}

void CheckPointManager::Collect(CheckPoint* checkPoint) {
    // Every call counts, even one with a null checkpoint; the saturating add stops at the largest
    // value instead of overflowing.
    collectedCheckPoint = platform::math::saturatingAdd(collectedCheckPoint, 1);
    if (checkPoint) {
        // Collect does not check for repeats, so hiding the checkpoint is what keeps it from being
        // counted on a second pass.
        checkPoint->object().setActive(false);
    }
    UpdateUI();
    // With three checkpoints the third call gives 3 >= 3 and reports the objective.
    if (collectedCheckPoint >= totalCheckPoints) {
        if (session::LevelSession* s = session::LevelSession::of(world())) {
            s->objectiveMet();
        }
    }
}

void CheckPointManager::UpdateUI() {
    if (session::LevelSession* s = session::LevelSession::of(world())) {
        s->showCheckPoints(collectedCheckPoint, totalCheckPoints);
    }
}

platform::Reflect<CheckPoint> CheckPoint::reflect() {
    return platform::Reflect<CheckPoint>("CheckPoint")
        .field("checkPointManager", &CheckPoint::checkPointManager);
}

platform::Reflect<CheckPointManager> CheckPointManager::reflect() {
    return platform::Reflect<CheckPointManager>("CheckPointManager")
        .field("checkPoints", &CheckPointManager::checkPoints)
        .field("totalCheckPoints", &CheckPointManager::totalCheckPoints)
        .field("collectedCheckPoint", &CheckPointManager::collectedCheckPoint)
        .field("remaningCheckPoint", &CheckPointManager::remaningCheckPoint)
        .method("Collect", &CheckPointManager::Collect)
        .method("UpdateUI", &CheckPointManager::UpdateUI);
}

}  // namespace objectives
