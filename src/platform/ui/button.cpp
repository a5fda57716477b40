/*
 * Runs a button's click event, and does nothing while it is not interactable.
 */
#include "platform/ui/button.h"

namespace platform {

void Button::Press() {
    if (isInteractable()) {
        onClick.invoke();
    }
}

}  // namespace platform
