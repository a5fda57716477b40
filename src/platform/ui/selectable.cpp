/*
 * Combines the control's own flag and active state with the canvas groups' answer for its object.
 */
#include "platform/ui/selectable.h"

#include "platform/core/object.h"
#include "platform/ui/canvas_group.h"

namespace platform {

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::interactableAt(object());
}

}  // namespace platform
