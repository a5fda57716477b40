/*
 * Runs a level list spread over several pages, where one click both picks and plays. At start the
 * pages are flattened into Levels, and the first entries are unlocked up to the stored count. A
 * click stores an unlocked level and goes on to Next, which loads the game scene; a locked one
 * stops at the lock dialog. Entries are unlocked by position but checked by their own levelNo, so
 * the two have to agree: the entry at index 0 is level 1.
 */
#include "menus/level_selection_page_type.h"

#include <algorithm>

#include "ads/ads.h"
#include "menus/level.h"
#include "menus/level_selection.h"
#include "menus/panel.h"
#include "platform/core/math.h"
#include "platform/store/prefs.h"
#include "progress/keys.h"
#include "progress/progress.h"

namespace menus {

void LevelSelectionPageType::onStart() {
    totalLevels = countLevels(Pages);
    populateArrayWithPages(Levels, Pages);
    platform::Prefs& prefs = platform::prefs(world());
    // A count that reads as 0 is stored as 1, so the first level is open from the start.
    if (progress::Progress(prefs).unlockedLevels(0) == 0) {
        progress::Progress(prefs).setUnlockedLevels(1);
    }
    // Levels must be filled by now, because its size is the upper limit of the count.
    UnlockedLevels = usableUnlockedCount(progress::Progress(prefs).unlockedLevels(0), Levels.size());
    UnlockLevels(Levels, UnlockedLevels);
}

int32_t LevelSelectionPageType::countLevels(const std::vector<platform::Ref<platform::Object>>& mPages) {
    int32_t total = 0;
    for (const auto& page : mPages) {
        if (page) {
            // Null pages are skipped here as in populateArrayWithPages, so the total matches the
            // entries collected there; the saturating add keeps a huge sum from overflowing.
            total = platform::math::saturatingAdd(total, page->childCount());
        }
    }
    return total;
}

void LevelSelectionPageType::populateArrayWithPages(
    std::vector<platform::Ref<platform::Object>>& mArray,
    const std::vector<platform::Ref<platform::Object>>& mPages) {
    mArray.clear();
    for (const auto& page : mPages) {
        if (!page) {
            continue;
        }
        for (int k = 0; k < page->childCount(); ++k) {
            mArray.emplace_back(page->child(k));
        }
    }
}

void LevelSelectionPageType::UnlockLevels(const std::vector<platform::Ref<platform::Object>>& mArray,
                                          int32_t MaxLevelNo) {
    // The negative limit is raised to 0 before the cast, since -1 as size_t would be huge and
    // unlock the whole list. With 10 entries, a limit of 4 unlocks indices 0 to 3, and a limit of
    // 12 stops at 10.
    size_t count = std::min(mArray.size(), static_cast<size_t>(std::max(MaxLevelNo, 0)));
    for (size_t i = 0; i < count; ++i) {
        if (Level* level = mArray[i] ? mArray[i]->getComponent<Level>() : nullptr) {
            level->UnlockLevel();
        }
    }
}

void LevelSelectionPageType::UnlockLevel() {
    UnlockLevels(Levels, UnlockedLevels);
}

void LevelSelectionPageType::setArrayDefault(const std::vector<platform::Ref<platform::Object>>& mArray) {
    for (const auto& entry : mArray) {
        if (entry) {
            entry->setLocalScale({1, 1, 0});
        }
    }
}

void LevelSelectionPageType::LevelButtonClicked(platform::Object* mObj) {
    // The scales are reset before the checks, so even a click without a Level resets every entry.
    setArrayDefault(Levels);
    Level* level = mObj ? mObj->getComponent<Level>() : nullptr;
    if (!level) {
        return;
    }
    SelectedLevel = level->levelNo;
    // With 4 levels unlocked, a click on level 6 sets SelectedLevel to 6 and opens the dialog, but
    // the stored level stays as it was.
    if (UnlockedLevels < level->levelNo) {
        setShown(LevelLockDiaogue, true);
        return;
    }
    // The level is stored before Next requests the scene, so the choice is already in the prefs
    // when the load begins.
    progress::Progress(platform::prefs(world())).setLevel(level->levelNo);
    Next();
}

void LevelSelectionPageType::Next() {
    // The banner of the menu would otherwise stay over the level.
    if (ads::Ads::instance) {
        ads::Ads::instance->hideAdmobBannerOne();
    }
    setShown(Loading, true);
    world().loadScene("Game Play");
}

void LevelSelectionPageType::Back() {
    // The garage is a separate object and is shown first; then this screen's own object is
    // switched off.
    setShown(vehicleSelection, true);
    object().setActive(false);
}

platform::Reflect<LevelSelectionPageType> LevelSelectionPageType::reflect() {
    return platform::Reflect<LevelSelectionPageType>("LevelSelectionPageType")
        .field("vehicleSelection", &LevelSelectionPageType::vehicleSelection)
        .field("LevelLockDiaogue", &LevelSelectionPageType::LevelLockDiaogue)
        .field("Loading", &LevelSelectionPageType::Loading)
        .field("Pages", &LevelSelectionPageType::Pages)
        .field("Levels", &LevelSelectionPageType::Levels)
        .field("totalLevels", &LevelSelectionPageType::totalLevels)
        .field("UnlockedLevels", &LevelSelectionPageType::UnlockedLevels)
        .field("SelectedLevel", &LevelSelectionPageType::SelectedLevel)
        .method("UnlockLevel", &LevelSelectionPageType::UnlockLevel)
        .method("LevelButtonClicked", &LevelSelectionPageType::LevelButtonClicked)
        .method("Next", &LevelSelectionPageType::Next)
        .method("Back", &LevelSelectionPageType::Back);
}

}  // namespace menus
