/*
 * Tints the Play button according to whether the picked level is above the unlocked count.
 */
#include "menus/locked_play.h"

#include "menus/level_selection.h"
#include "platform/ui/image.h"

namespace menus {

void LockedPlay::onStart() {
    if (playImage) {
        // The colour is taken before onLateFrame first writes the image; taken later, it could be
        // lockedColor, and the button would stay grey.
        open_ = playImage->color;
    }
}

void LockedPlay::onLateFrame() {
    if (!levelSelection || !playImage) {
        return;
    }
    const bool locked = levelSelection->SelectedLevel > levelSelection->UnlockedLevels;
    playImage->color = locked ? lockedColor : open_;
}

platform::Reflect<LockedPlay> LockedPlay::reflect() {
    return platform::Reflect<LockedPlay>("LockedPlay")
        .field("levelSelection", &LockedPlay::levelSelection)
        .field("playImage", &LockedPlay::playImage)
        .field("lockedColor", &LockedPlay::lockedColor);
}

}  // namespace menus
