#include "objectives/check_point_manager.h"

#include "gameplay/game_manager.h"
#include "gameplay/ui_manager.h"
#include "platform/physics/collider.h"
#include "platform/ui/label.h"

namespace objectives {

void CheckPoint::onStart() { checkPointManager = object().getComponentInParent<CheckPointManager>(); }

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
    totalCheckPoints = static_cast<int32_t>(checkPoints.size());
    UpdateUI();
}

void CheckPointManager::Collect(CheckPoint* checkPoint) {
    collectedCheckPoint = platform::math::saturatingAdd(collectedCheckPoint, 1);
    if (checkPoint) {
        checkPoint->object().setActive(false);
    }
    UpdateUI();
    if (collectedCheckPoint >= totalCheckPoints) {
        gameplay::GameManager::Instance()->levelComplete = true;
    }
}

void CheckPointManager::UpdateUI() {
    gameplay::GameManager* gm = gameplay::GameManager::Instance();
    if (gm->uiManager && gm->uiManager->checkPointText) {
        gm->uiManager->checkPointText->setText(std::to_string(collectedCheckPoint) + "/" +
                                               std::to_string(totalCheckPoints));
    }
}

}  // namespace objectives
