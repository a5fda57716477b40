/*
 * Switches a value on and off under the rules of an optional group. The public setters and Press()
 * go through set(), which consults the group, while apply() stores, shows and notifies without it;
 * ToggleGroup uses apply() to change its members. A toggle is listed in its group only while
 * enabled.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/toggle_group.h"

namespace platform {

void Toggle::setIsOn(bool on) {
    set(on, true);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    set(on, false);
}

void Toggle::Press() {
    if (isInteractable()) {
        setIsOn(!isOn_);
    }
}

void Toggle::set(bool on, bool notify) {
    if (on == isOn_) {
        return;
    }
    ToggleGroup* g = group_.get();
    bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    if (grouped && !on && !g->allowSwitchOff) {
        return;  // the group keeps its one toggle on
    }
    if (grouped && on) {
        // The value is stored silently first and its event comes last, so handlers of the others
        // already see this toggle on, and its own handler runs after they were told to go off.
        apply(true, false);
        g->othersOff(*this, notify);
        if (notify) {
            onValueChanged.invoke(true);
        }
        return;
    }
    apply(on, notify);
}

void Toggle::apply(bool on, bool notify) {
    if (on == isOn_) {
        return;
    }
    isOn_ = on;
    showGraphic();
    if (notify) {
        onValueChanged.invoke(on);
    }
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) {
        g->setEnabled(isOn_);
    }
}

void Toggle::setGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) {
        old->remove(*this);
    }
    group_ = group;
    // A disabled toggle only remembers the group; onEnable() joins it later.
    if (group && isActiveAndEnabled()) {
        group->add(*this);
        if (isOn_ && group->isActiveAndEnabled()) {
            // A toggle that arrives switched on wins over the one that was on.
            group->othersOff(*this, true);
        }
    }
}

void Toggle::onEnable() {
    showGraphic();
    if (ToggleGroup* g = group_.get()) {
        g->add(*this);
        if (isOn_ && g->isActiveAndEnabled()) {
            g->othersOff(*this, true);
        }
    }
}

void Toggle::onDisable() {
    if (ToggleGroup* g = group_.get()) {
        g->remove(*this);
    }
}

}  // namespace platform
