/*
 * Holds the label and visibility steps of the free-cash buttons, each of which accepts a null
 * pointer and then does nothing.
 */
#include "ads/free_cash_button.h"

#include <string>

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace ads::free_cash {

void showAmount(platform::Label* label, int32_t cash) {
    if (label) {
        label->text = std::to_string(cash);
    }
}

void setShown(platform::Button* button, bool shown) {
    if (!button) {
        return;
    }
    button->setEnabled(shown);
    // The image is optional; without one only the button component is switched.
    if (auto* image = button->object().getComponent<platform::Image>()) {
        image->setEnabled(shown);
    }
}

}  // namespace ads::free_cash
