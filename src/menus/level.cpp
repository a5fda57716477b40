/*
 * Drives one entry of a level list: its number, lock, highlight and best result. A click travels
 * from the button through Clicked to the owning list, which calls back into SetLevel, the lock
 * methods and Select. The best result is refreshed both when the entry is enabled and when it is
 * numbered.
 */
#include "menus/level.h"

#include "menus/level_selection.h"
#include "menus/panel.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "progress/progress.h"
#include "results/level_complete_dialogue.h"

namespace menus {

std::string bestLine(const progress::Progress::Best& best) {
    // Negative seconds stand for no time. Two stars with -1 seconds give the stars alone; zero
    // stars with 65 seconds still give three hollow stars and the time.
    if (best.stars <= 0 && best.seconds < 0) {
        return "";
    }
    std::string stars;
    for (int i = 0; i < 3; ++i) {
        stars += i < best.stars ? "\u2605" : "\u2606";
    }
    return best.seconds < 0 ? stars : stars + "  " + results::minutesSeconds(best.seconds);
}

void Level::onCreate() {
    levelButton = object().getComponent<platform::Button>();
    if (levelButton) {
        // The listener holds a Ref instead of a bare `this` and tests it at each click, so a click
        // after the entry is gone does nothing.
        platform::Ref<Level> self(this);
        levelButton->onClick.addListener([self] {
            if (self) {
                self->Clicked();
            }
        });
    }
    LevelName = object().name();
}

void Level::Clicked() {
    // An entry of the paged layout has no list: its button is bound to the layout instead.
    if (levelSelection) {
        levelSelection->SelectLevel(this);
    }
}

void Level::Select() {
    setShown(selectImage, true);
}
void Level::Unselect() {
    setShown(selectImage, false);
}

void Level::onEnable() {
    showBest();
}

void Level::showBest() {
    // An entry that is not numbered yet has levelNo 0 and is skipped; SetLevel calls this again
    // once the number is in place.
    if (bestText && levelNo > 0) {
        bestText->text = bestLine(progress::Progress(world()).best(levelNo));
    }
}

void Level::SetLevel(int32_t levelNumber) {
    levelNo = levelNumber;
    if (LevelText) {
        LevelText->text = std::to_string(levelNumber);
    }
    showBest();
    // Only the picture is hidden; Locked keeps its value, so a caller follows with UnlockLevel or
    // LockLevel to bring the two in line.
    setShown(LockImage, false);
    Unselect();
}

void Level::UnlockLevel() {
    setShown(LockImage, false);
    Locked = false;
}

void Level::LockLevel() {
    setShown(LockImage, true);
    Locked = true;
}

platform::Reflect<Level> Level::reflect() {
    return platform::Reflect<Level>("Level")
        .field("levelNo", &Level::levelNo)
        .field("levelSelection", &Level::levelSelection)
        .field("LevelText", &Level::LevelText)
        .field("selectImage", &Level::selectImage)
        .field("LockImage", &Level::LockImage)
        .field("Locked", &Level::Locked)
        .field("LevelName", &Level::LevelName)
        .field("levelButton", &Level::levelButton)
        .field("bestText", &Level::bestText)
        .method("Clicked", &Level::Clicked)
        .method("Select", &Level::Select)
        .method("Unselect", &Level::Unselect)
        .method("SetLevel", &Level::SetLevel)
        .method("UnlockLevel", &Level::UnlockLevel)
        .method("LockLevel", &Level::LockLevel);
}

}  // namespace menus
