/*
 * Builds the level list from the children of one parent and tracks the picked entry. At start it
 * fits the stored unlocked count to the entries, numbers and locks them, and picks the last
 * unlocked one. A pick updates SelectedLevel and, for an unlocked level, the store; Next then
 * hands over to the selection manager or opens the lock dialog.
 */
#include "menus/level_selection.h"

#include <algorithm>

#include "menus/level.h"
#include "menus/panel.h"
#include "menus/selection_manager.h"
#include "platform/services/analytics.h"
#include "platform/store/prefs.h"
#include "progress/keys.h"
#include "progress/progress.h"

namespace menus {

int32_t usableUnlockedCount(int32_t stored, size_t entries) {
    // The cap at INT32_MAX keeps the cast in range. With 5 entries, a stored 7 gives 5 and a
    // stored 0 gives 1; with no entries the result is still 1, so a caller must check for an empty
    // list before indexing with it.
    int32_t most = static_cast<int32_t>(std::min<size_t>(entries, INT32_MAX));
    return std::clamp(stored, 1, std::max(most, 1));
}

void LevelSelection::onStart() {
    platform::analytics(world()).customEvent("Level Selection");
    SelectedLevel = 1;
    platform::Prefs& prefs = platform::prefs(world());
    if (progress::Progress(prefs).unlockedLevels(1) == 1) {
        progress::Progress(prefs).setUnlockedLevels(1);
    }
    PopulateArray(Levels, LevelsParent.get());
    // This needs the entry count from PopulateArray and has to precede SetLevels, which locks by
    // UnlockedLevels.
    UnlockedLevels = usableUnlockedCount(progress::Progress(prefs).unlockedLevels(0), Levels.size());
    SetLevels(Levels);
    if (!Levels.empty() && Levels[UnlockedLevels - 1]) {
        SelectLevel(Levels[UnlockedLevels - 1]->getComponent<Level>());
    }
}

void LevelSelection::PopulateArray(std::vector<platform::Ref<platform::Object>>& mArray,
                                   const platform::Object* mParent) {
    mArray.clear();
    if (!mParent) {
        return;
    }
    for (int k = 0; k < mParent->childCount(); ++k) {
        mArray.emplace_back(mParent->child(k));
    }
}

void LevelSelection::SetLevels(const std::vector<platform::Ref<platform::Object>>& mArray) {
    for (size_t i = 0; i < mArray.size(); ++i) {
        Level* level = mArray[i] ? mArray[i]->getComponent<Level>() : nullptr;
        if (!level) {
            // A skipped child still uses up its number: if the second child has no Level, the
            // third is still level 3.
            continue;
        }
        level->SetLevel(static_cast<int32_t>(std::min<size_t>(i + 1, INT32_MAX)));
        if (i < static_cast<size_t>(std::max(UnlockedLevels, 0))) {
            level->UnlockLevel();
        } else {
            level->LockLevel();
        }
    }
}

void LevelSelection::SelectLevel(Level* mlevel) {
    // Renumbering all entries also clears the old highlight, so Select must come after it; a null
    // pick leaves nothing highlighted.
    SetLevels(Levels);
    if (!mlevel) {
        return;
    }
    mlevel->Select();
    // A locked pick is remembered too: with 3 unlocked, picking 5 sets SelectedLevel to 5, leaves
    // the stored level alone and makes Next open the lock dialog.
    SelectedLevel = mlevel->levelNo;
    if (SelectedLevel <= UnlockedLevels) {
        progress::Progress(platform::prefs(world())).setLevel(SelectedLevel);
    }
}

void LevelSelection::Next() {
    if (SelectedLevel > UnlockedLevels) {
        // Play on a locked level says why nothing starts.
        setShown(LevelLockDiaogue, true);
        return;
    }
    progress::Progress(platform::prefs(world())).setLevel(SelectedLevel);
    if (selectionManager) {
        selectionManager->ShowGamePlay();
    }
}

platform::Reflect<LevelSelection> LevelSelection::reflect() {
    return platform::Reflect<LevelSelection>("LevelSelection")
        .field("selectionManager", &LevelSelection::selectionManager)
        .field("SelectedLevel", &LevelSelection::SelectedLevel)
        .field("LevelsParent", &LevelSelection::LevelsParent)
        .field("Levels", &LevelSelection::Levels)
        .field("UnlockedLevels", &LevelSelection::UnlockedLevels)
        .field("LevelLockDiaogue", &LevelSelection::LevelLockDiaogue)
        .method("SelectLevel", &LevelSelection::SelectLevel)
        .method("Next", &LevelSelection::Next);
}

}  // namespace menus
