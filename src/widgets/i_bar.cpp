/*
 * Shows a percentage as the length of a bar, as a label or as both, depending on Bars.
 * CurrentValue and MaxValue keep an accepted value and call UpDateUI, which starts the animations;
 * a refused value changes nothing. setValue goes round this and moves the bar directly.
 */
#include "widgets/i_bar.h"

#include <cmath>
#include <string>

#include "platform/anim/tween.h"
#include "platform/core/log.h"
#include "platform/ui/format.h"
#include "platform/ui/label.h"

namespace widgets {
namespace {

// NaN compares false with everything, so it is tested on its own.
bool acceptable(float value) {
    // Exactly 100 passes, while 100.5 and positive infinity are refused.
    return !std::isnan(value) && !(value > 100);
}

}  // namespace

void iBar::CurrentValue(float value) {
    if (!acceptable(value)) {
        return;
    }
    currentValue = value;
    UpDateUI();
}

void iBar::MaxValue(float value) {
    if (!acceptable(value)) {
        return;
    }
    maxValue = value;
    UpDateUI();
}

void iBar::animate(const platform::Ref<platform::Object>& bar, float value, float seconds) {
    if (!bar) {
        return;
    }
    // The bar keeps the height and depth the scene gave it; only its length follows the value.
    platform::Vec3 scale = bar->localScale();
    // The length is a share of full scale: 45 gives an x scale of 0.45.
    platform::Tween::scale(*bar, {value / 100, scale.y, scale.z}, seconds);
}

void iBar::showLabel() {
    if (barPercentageText) {
        barPercentageText->text = platform::format::general(currentValue) + " %";
    }
}

void iBar::UpDateUI() {
    switch (Bars) {
        case Single:
            animate(currentBar, currentValue, BarSpeed);
            break;
        case Doubble:
            animate(maxBar, maxValue, BarSpeed);
            // BarSpeed is a duration, so a larger one is slower. With 0.5 the maximum bar takes
            // 0.5 s and the current one 1 s, trailing behind it.
            animate(currentBar, currentValue, 2 * BarSpeed);
            break;
        case SingleWithText:
            animate(currentBar, currentValue, BarSpeed);
            showLabel();
            break;
        case DoubbleWithText:
            animate(maxBar, maxValue, BarSpeed);
            animate(currentBar, currentValue, 2 * BarSpeed);
            showLabel();
            break;
        case Text:
            showLabel();
            break;
        case PointBar:
        default:
            break;
    }
}

// Sets the length at once and leaves currentValue and the label alone, so the next UpDateUI that
// animates this bar takes it back to currentValue.
void iBar::setValue(float mValue) {
    if (!currentBar || std::isnan(mValue)) {
        return;
    }
    platform::Vec3 scale = currentBar->localScale();
    currentBar->setLocalScale({mValue / 100, scale.y, scale.z});
}

void iBar::setPointBar(float mValue) {
    // Only logs the points. Rounding comes before the whole-number division, which drops the rest:
    // 57.6 becomes 58 and then 5.
    platform::log::game("Points = " + std::to_string(platform::math::roundToInt(mValue) / 10));
}

platform::Reflect<iBar> iBar::reflect() {
    return platform::Reflect<iBar>("iBar")
        .field("Bars", &iBar::Bars)
        .field("currentBar", &iBar::currentBar)
        .field("maxBar", &iBar::maxBar)
        .field("barPercentageText", &iBar::barPercentageText)
        .field("BarSpeed", &iBar::BarSpeed)
        .field("currentValue", &iBar::currentValue)
        .field("maxValue", &iBar::maxValue)
        .method("UpDateUI", &iBar::UpDateUI)
        .method("setValue", &iBar::setValue)
        .method("setPointBar", &iBar::setPointBar);
}

}  // namespace widgets
