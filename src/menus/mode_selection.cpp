#include "menus/mode_selection.h"

#include <string>

#include "menus/toggles.h"
#include "platform/store/prefs.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle.h"
#include "progress/keys.h"

namespace menus {

void ModeSelection::onEnable() {
    modeIndex = platform::prefs(world()).getInt(progress::kSelectedModeIndex, 1);
    UpdateUI();
}

void ModeSelection::UpdateUI() {
    // Any number but 1 to 4 turns none on.
    int index = modeIndex >= 1 && modeIndex <= 4 ? modeIndex - 1 : -1;
    showChoice({oneWayToggle, twoWayToggle, timeAttackToggle, speedBombToggle}, index);
    // Time attack races the ghost of the best run and keeps a score; the other modes have no rules
    // of their own yet, so their cards say so rather than show a "0" that never changes.
    if (timeAttackScore) {
        timeAttackScore->text =
            std::to_string(platform::prefs(world()).getInt(progress::kBestScoreTimeAttack, 0));
    }
    for (const platform::Ref<platform::Label>* score : {&oneWayScore, &twoWayScore, &speedBombScore}) {
        if (*score) {
            (*score)->text = kComingSoon;
        }
    }
}

void ModeSelection::SelectMode() {
    int first = firstOn({oneWayToggle, twoWayToggle, timeAttackToggle, speedBombToggle});
    if (first >= 0) {
        platform::prefs(world()).setInt(progress::kSelectedModeIndex, first + 1);
    }
}

platform::Reflect<ModeSelection> ModeSelection::reflect() {
    return platform::Reflect<ModeSelection>("ModeSelection")
        .field("oneWayToggle", &ModeSelection::oneWayToggle)
        .field("twoWayToggle", &ModeSelection::twoWayToggle)
        .field("timeAttackToggle", &ModeSelection::timeAttackToggle)
        .field("speedBombToggle", &ModeSelection::speedBombToggle)
        .field("oneWayScore", &ModeSelection::oneWayScore)
        .field("twoWayScore", &ModeSelection::twoWayScore)
        .field("timeAttackScore", &ModeSelection::timeAttackScore)
        .field("speedBombScore", &ModeSelection::speedBombScore)
        .field("modeIndex", &ModeSelection::modeIndex)
        .method("UpdateUI", &ModeSelection::UpdateUI)
        .method("SelectMode", &ModeSelection::SelectMode);
}

}  // namespace menus
