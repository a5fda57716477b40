#pragma once

#include <optional>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace menus {

class FocusScope;

// The keyboard's and the gamepad's way through the menus: the arrow keys (the D-pad, the left
// stick) move a focus to the nearest button or toggle in their direction within the open
// FocusScope, Return (A) presses the focused control, Escape (B) the scope's back button. A marker,
// a frame, sits on the focused control.
class MenuFocus final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> marker;   // the focus frame, laid over the focused control
    platform::Ref<platform::Object> focused;  // the control with the focus; empty when there is none

    // The controls the keyboard can reach in a scope: active, interactable, on screen and not covered,
    // outside any scope open within it.
    static std::vector<platform::Object*> controlsOf(const FocusScope& scope);
    // The control nearest to `from` in the direction of an arrow key (screen pixels, y down); null
    // when none lies that way.
    static platform::Object* nearest(const std::vector<platform::Object*>& controls,
                                     const platform::Object& from, platform::Key arrow);

    static platform::Reflect<MenuFocus> reflect();

protected:
    // After every screen's own frame step, so that a key that switched the screen in this frame
    // is not taken a second time by the screen it opened.
    void onLateFrame() override;

private:
    void focus(platform::Object* control);
    void parkMarker();
    // The arrow a push of the gamepad's left stick stands for in this frame, once per push.
    std::optional<platform::Key> stickArrow(const platform::Input& input);

    platform::Ref<FocusScope> scope_;
    platform::Ref<platform::Object> markerHome_;
    bool stickAtRest_ = true;
};

}  // namespace menus
