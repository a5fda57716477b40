#pragma once

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/reflect.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace platform {

// A value between a minimum and a maximum, set by pressing or dragging along the slider from left
// to right. The fill grows from the left to the value; the handle sits at the value.
class Slider final : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;      // values are rounded to whole numbers
    Ref<RectTransform> fillRect;    // its right anchor follows the value; may be empty
    Ref<RectTransform> handleRect;  // its anchors follow the value; may be empty
    Event onValueChanged;           // called with the new value (float) whenever it changes

    float value() const { return value_; }
    // Clamps to the range (and rounds for whole numbers); calls `onValueChanged` when it changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // The value as a fraction of the range, 0 to 1.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    static auto reflect() {
        return Reflect<Slider>("Slider")
            .field("interactable", &Slider::interactable)
            .field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("wholeNumbers", &Slider::wholeNumbers)
            .field("value", &Slider::value_)
            .field("fillRect", &Slider::fillRect)
            .field("handleRect", &Slider::handleRect)
            .field("onValueChanged", &Slider::onValueChanged)
            .method("setValue", &Slider::setValue);
    }

protected:
    void onEnable() override;

private:
    void set(float v, bool notify);
    float clamped(float v) const;
    void showValue();

    float value_ = 0;
};

}  // namespace platform
