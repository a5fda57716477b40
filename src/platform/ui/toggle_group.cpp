/*
 * Keeps the list of joined toggles and enforces the limit on how many are on. Toggles add and
 * remove themselves and call othersOff() when they go on; ensureValidState() repairs the group as
 * a whole. Changes go through Toggle::apply(), since Toggle::set() would apply the group rules
 * again.
 */
#include "platform/ui/toggle_group.h"

#include <algorithm>

#include "platform/ui/toggle.h"

namespace platform {

std::vector<Toggle*> ToggleGroup::members() const {
    // A separate list, so that an event handler may make toggles join or leave while a caller is
    // looping over it.
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& r : toggles_) {
        if (Toggle* t = r.get(); t && t->isActiveAndEnabled() && t->group() == this) {
            out.push_back(t);
        }
    }
    return out;
}

bool ToggleGroup::anyTogglesOn() const {
    return !activeToggles().empty();
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out = members();
    std::erase_if(out, [](Toggle* t) { return !t->isOn(); });
    return out;
}

void ToggleGroup::setAllTogglesOff() {
    bool keep = allowSwitchOff;
    // Lets handlers that run during the loop switch toggles off as well, since Toggle::set() reads
    // this flag.
    allowSwitchOff = true;
    for (Toggle* t : members()) {
        t->apply(false, true);
    }
    allowSwitchOff = keep;
    // Runs after the flag is restored because it reads it; the first toggle may thus go off and
    // straight back on, with an event for both.
    ensureValidState();
}

void ToggleGroup::add(Toggle& t) {
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    // A toggle can arrive here again through onEnable() or setGroup(); it keeps its one place.
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& r) { return r.get() == &t; })) {
        toggles_.emplace_back(&t);
    }
}

void ToggleGroup::remove(Toggle& t) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

void ToggleGroup::othersOff(Toggle& on, bool notify) {
    for (Toggle* t : members()) {
        if (t != &on) {
            t->apply(false, notify);
        }
    }
}

void ToggleGroup::ensureValidState() {
    std::vector<Toggle*> all = members();
    if (all.empty()) {
        return;
    }
    std::vector<Toggle*> on = activeToggles();
    if (on.empty()) {
        if (!allowSwitchOff) {
            all.front()->apply(true, true);
        }
        return;
    }
    // When several are on, the one that joined first stays on.
    othersOff(*on.front(), true);
}

void ToggleGroup::onEnable() {
    ensureValidState();
}

void ToggleGroup::onStart() {
    // Checked again because toggles join in their own onEnable(), which may run after the group's.
    ensureValidState();
}

}  // namespace platform
