#pragma once

#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace menus {

// The paged layout of the level list: the entries of all pages in one list, the first levels
// unlocked from the stored count; a click on an unlocked entry plays it at once, a click on a
// locked one opens the lock dialog.
class LevelSelectionPageType final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> vehicleSelection;     // the garage screen, shown by Back
    platform::Ref<platform::Object> LevelLockDiaogue;     // shown when a locked entry is clicked
    platform::Ref<platform::Object> Loading;              // overlay shown while "Game Play" loads
    std::vector<platform::Ref<platform::Object>> Pages;   // the pages, in order
    std::vector<platform::Ref<platform::Object>> Levels;  // every entry of every page, filled at start
    int32_t totalLevels = 0;                              // entries over all pages
    int32_t UnlockedLevels = 0;                           // unlocked levels, from the store, 1..entries
    int32_t SelectedLevel = 0;                            // the level of the entry clicked last

    // Unlocks the entries 0 to MaxLevelNo - 1; later ones keep their state.
    static void UnlockLevels(const std::vector<platform::Ref<platform::Object>>& mArray, int32_t MaxLevelNo);
    void UnlockLevel();
    // An entry's button: plays its level if it is unlocked, else opens the lock dialog.
    void LevelButtonClicked(platform::Object* mObj);
    // Sets every entry's scale to (1, 1, 0).
    static void setArrayDefault(const std::vector<platform::Ref<platform::Object>>& mArray);
    // Loads "Game Play" behind the overlay.
    void Next();
    // Back to the garage.
    void Back();
    static int32_t countLevels(const std::vector<platform::Ref<platform::Object>>& mPages);
    static void populateArrayWithPages(std::vector<platform::Ref<platform::Object>>& mArray,
                                       const std::vector<platform::Ref<platform::Object>>& mPages);

    static platform::Reflect<LevelSelectionPageType> reflect();

protected:
    void onStart() override;
};

}  // namespace menus
