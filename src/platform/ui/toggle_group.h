#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/reflect.h"

namespace platform {

class Toggle;

// Makes its toggles exclusive: turning one on turns the others off. Unless `allowSwitchOff`, one
// of them is always on: the first when none is.
class ToggleGroup final : public Behaviour {
public:
    bool allowSwitchOff = false;  // true: all toggles may be off

    bool anyTogglesOn() const;
    // The enabled toggles of the group that are on, in the order they joined.
    std::vector<Toggle*> activeToggles() const;
    // Turns every toggle off (with their events); without `allowSwitchOff` the first stays on.
    void setAllTogglesOff();

    static auto reflect() {
        return Reflect<ToggleGroup>("ToggleGroup").field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    }

protected:
    void onEnable() override;
    void onStart() override;

private:
    friend class Toggle;

    void add(Toggle& t);
    void remove(Toggle& t);
    // Turns all but `on` off.
    void othersOff(Toggle& on, bool notify);
    // Exactly one on unless switching off is allowed; at most one on in any case.
    void ensureValidState();
    std::vector<Toggle*> members() const;

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace platform
