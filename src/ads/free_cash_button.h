#pragma once

#include <cstdint>

#include "platform/core/ref.h"

namespace platform {
class Button;
class Label;
}  // namespace platform

// Steps both free-cash buttons share.
namespace ads::free_cash {

// Writes the amount into the label, when there is one.
void showAmount(platform::Label* label, int32_t cash);
// Shows or hides the button: the button component and the image of its object together.
void setShown(platform::Button* button, bool shown);

}  // namespace ads::free_cash
