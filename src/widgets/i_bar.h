#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class Label;
}

namespace widgets {

// A value bar from 0 to 100: the horizontal scale of `currentBar` shows the value, with, by type,
// a bar for a maximum behind it and a percentage label. It does nothing until its owner writes a
// value.
class iBar final : public platform::Behaviour {
public:
    enum BarType : int32_t {
        Single = 0,
        Doubble = 1,
        SingleWithText = 2,
        DoubbleWithText = 3,
        Text = 4,
        PointBar = 5
    };

    BarType Bars = Single;
    platform::Ref<platform::Object> currentBar;  // its horizontal scale shows the current value
    platform::Ref<platform::Object> maxBar;      // its horizontal scale shows the maximum (double types)
    platform::Ref<platform::Label> barPercentageText;  // the current value as a percentage (text types)
    float BarSpeed = 1;                                // seconds a bar takes to reach a new length
    float currentValue = 0;                            // percent
    float maxValue = 0;                                // percent

    float CurrentValue() const { return currentValue; }
    // A value above 100 (or not a number) is dropped: the value and the picture stay as they were.
    void CurrentValue(float value);
    float MaxValue() const { return maxValue; }
    void MaxValue(float value);

    // Animates the bars to the stored values and writes the label, as the type asks.
    void UpDateUI();
    // Sets the current bar's length at once, keeping its height and depth; the value is untouched.
    void setValue(float mValue);
    // Writes "Points = N" to the debug log, N being the rounded value divided by 10.
    void setPointBar(float mValue);

    friend auto reflectEnum(BarType) {
        return platform::Enum<BarType>("BarType")
            .value("Single", Single)
            .value("Doubble", Doubble)
            .value("SingleWithText", SingleWithText)
            .value("DoubbleWithText", DoubbleWithText)
            .value("Text", Text)
            .value("PointBar", PointBar);
    }

    static platform::Reflect<iBar> reflect();

private:
    void animate(const platform::Ref<platform::Object>& bar, float value, float seconds);
    void showLabel();
};

}  // namespace widgets
