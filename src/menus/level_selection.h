#pragma once

#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace menus {

class Level;
class SelectionManager;

// The level list: one entry per level, the locked ones marked, the highest unlocked one picked
// at first; the next button plays the picked level if it is unlocked.
class LevelSelection final : public platform::Behaviour {
public:
    platform::Ref<SelectionManager> selectionManager;     // the menu's screen switcher
    int32_t SelectedLevel = 1;                            // the level of the entry picked last
    platform::Ref<platform::Object> LevelsParent;         // its children, in order, are the entries
    std::vector<platform::Ref<platform::Object>> Levels;  // the entries, filled at start
    int32_t UnlockedLevels = 0;                           // unlocked levels, from the store, 1..entries
    platform::Ref<platform::Object> LevelLockDiaogue;     // the lock dialog; this list does not show it

    // An entry was clicked: highlights it and, when it is unlocked, stores it under "Level".
    void SelectLevel(Level* mlevel);
    // Plays the picked level, unless it is locked.
    void Next();
    // Numbers the entries, locks or unlocks each and clears every highlight.
    void SetLevels(const std::vector<platform::Ref<platform::Object>>& mArray);
    // Fills `mArray` with the children of `mParent` in order.
    static void PopulateArray(std::vector<platform::Ref<platform::Object>>& mArray,
                              const platform::Object* mParent);

    static platform::Reflect<LevelSelection> reflect();

protected:
    // The first time the list is shown: reads the unlocked count, builds and picks.
    void onStart() override;
};

// The stored unlocked count as the lists use it: at least 1 and at most the entries there are,
// so neither list reads or highlights past its end. The store is left as it is.
int32_t usableUnlockedCount(int32_t stored, size_t entries);

}  // namespace menus
