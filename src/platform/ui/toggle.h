#pragma once

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/reflect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/toggle_group.h"

namespace platform {

// An on/off switch; a click flips it. In a group only one toggle is on at a time.
class Toggle final : public Selectable {
public:
    Ref<Graphic> graphic;  // shown while on (a check mark); may be empty
    Event onValueChanged;  // called with the new value (bool) whenever the value changes

    bool isOn() const { return isOn_; }
    // Sets the value and, when it changed, calls `onValueChanged`. Turning a grouped toggle on
    // turns the others of its group off (each calling its own event); turning off the one toggle
    // that is on in a group that does not allow all off changes nothing.
    void setIsOn(bool on);
    // The same without calling any event (the group's rules still hold).
    void setIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return group_.get(); }
    // Moves the toggle to a group (or out of any, with null).
    void setGroup(ToggleGroup* group);

    // A click on the toggle, from the pointer or a script: flips it if interactable.
    void Press();

    static auto reflect() {
        return Reflect<Toggle>("Toggle")
            .field("interactable", &Toggle::interactable)
            .field("isOn", &Toggle::isOn_)
            .field("group", &Toggle::group_)
            .field("graphic", &Toggle::graphic)
            .field("onValueChanged", &Toggle::onValueChanged)
            .method("Press", &Toggle::Press);
    }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class ToggleGroup;

    void set(bool on, bool notify);
    // Stores a value and shows it, without any group rule.
    void apply(bool on, bool notify);
    void showGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace platform
