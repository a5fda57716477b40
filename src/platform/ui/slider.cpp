/*
 * Keeps a number within its limits and mirrors it in the anchors of the fill and handle; both
 * setters go through set(), which redraws before it notifies.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace platform {

float Slider::clamped(float v) const {
    // The limits may be given in reverse, but std::clamp needs them in order.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    if (std::isnan(v)) {
        v = lo;
    }
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    set(v, true);
}

void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

void Slider::set(float v, bool notify) {
    float next = clamped(v);
    if (next == value_) {
        return;
    }
    value_ = next;
    showValue();
    if (notify) {
        onValueChanged.invoke(value_);
    }
}

float Slider::normalizedValue() const {
    float span = maxValue - minValue;
    if (std::fabs(span) < 1e-12f) {
        return 0;
    }
    // A reversed range works too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return math::clamp01((clamped(value_) - minValue) / span);
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * math::clamp01(std::isnan(t) ? 0.0f : t));
}

void Slider::showValue() {
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

void Slider::onEnable() {
    // Reflection writes value_ directly, bypassing set(), so the anchors are brought into line
    // here.
    showValue();
}

}  // namespace platform
