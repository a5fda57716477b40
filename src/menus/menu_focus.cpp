#include "menus/menu_focus.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "menus/focus_scope.h"
#include "platform/services/sdk_runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

namespace menus {

namespace {

// A button or toggle that the player could press now.
platform::Selectable* pressable(const platform::Object& o) {
    // A button that is not interactable falls through to the toggle test instead of ending the
    // search.
    if (auto* b = o.getComponent<platform::Button>(); b && b->isInteractable()) {
        return b;
    }
    if (auto* t = o.getComponent<platform::Toggle>(); t && t->isInteractable()) {
        return t;
    }
    return nullptr;
}

void press(platform::Object& o) {
    if (auto* b = o.getComponent<platform::Button>()) {
        b->Press();
    } else if (auto* t = o.getComponent<platform::Toggle>()) {
        t->Press();
    }
}

// Whether a scope other than `scope` is open between the control and the scope.
bool inInnerScope(const platform::Object& control, const FocusScope& scope) {
    // The walk starts at the control itself, so a control carrying its own open scope counts as
    // inside that one. It ends below the outer scope's object, or at the root.
    for (const platform::Object* o = &control; o && o != &scope.object(); o = o->parent()) {
        auto* inner = o->getComponent<FocusScope>();
        if (inner && inner != &scope && inner->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

std::optional<platform::Vec2> centreOf(const platform::Object& o) {
    return o.world().system<platform::UiSystem>().screenCenterOf(o);
}

// The first control in reading order: top row first, left to right within a row.
platform::Object* firstInReadingOrder(const std::vector<platform::Object*>& controls) {
    // Centres up to 12 pixels apart in height count as one row: at heights 100 and 108 the one
    // further left wins, while 80 beats 100 wherever it lies.
    constexpr float kRowPx = 12;
    platform::Object* best = nullptr;
    platform::Vec2 bestAt;
    for (platform::Object* c : controls) {
        auto at = centreOf(*c);
        if (!at) {
            continue;
        }
        bool above = best && at->y < bestAt.y - kRowPx;
        bool sameRowLeft = best && std::abs(at->y - bestAt.y) <= kRowPx && at->x < bestAt.x;
        if (!best || above || sameRowLeft) {
            best = c;
            bestAt = *at;
        }
    }
    return best;
}

// The control among `controls` that lies over `covered` (the element on top, or one of its parents).
platform::Object* coveringControl(const platform::Object* covered,
                                  const std::vector<platform::Object*>& controls) {
    if (!covered || !covered->activeInHierarchy()) {
        return nullptr;
    }
    const platform::Object* cover = covered->world().system<platform::UiSystem>().coverOf(*covered);
    for (const platform::Object* o = cover; o; o = o->parent()) {
        auto it = std::find(controls.begin(), controls.end(), o);
        if (it != controls.end()) {
            return *it;
        }
    }
    return nullptr;
}

// Where the focus goes when a scope opens or loses its control: the scope's first choice, or the
// control laid over it, or the first control in reading order.
platform::Object* firstChoice(const FocusScope& scope, const std::vector<platform::Object*>& controls) {
    platform::Object* first = scope.firstSelected.get();
    if (first && std::find(controls.begin(), controls.end(), first) != controls.end()) {
        return first;
    }
    if (platform::Object* over = coveringControl(first, controls)) {
        return over;
    }
    return firstInReadingOrder(controls);
}

}  // namespace

std::vector<platform::Object*> MenuFocus::controlsOf(const FocusScope& scope) {
    std::vector<platform::Object*> out;
    auto& ui = scope.world().system<platform::UiSystem>();
    for (auto* s : scope.object().getComponentsInChildren<platform::Selectable>()) {
        platform::Object& o = s->object();
        // An object with both a button and a toggle can turn up twice among the selectables; the
        // search of the list keeps it single.
        if (std::find(out.begin(), out.end(), &o) != out.end() || !pressable(o) || inInnerScope(o, scope)) {
            continue;
        }
        if (!ui.screenCenterOf(o) || ui.isCovered(o)) {
            continue;
        }
        out.push_back(&o);
    }
    return out;
}

platform::Object* MenuFocus::nearest(const std::vector<platform::Object*>& controls,
                                     const platform::Object& from, platform::Key arrow) {
    auto start = centreOf(from);
    if (!start) {
        return nullptr;
    }
    platform::Vec2 dir = arrow == platform::Key::Up     ? platform::Vec2{0, -1}
                         : arrow == platform::Key::Down ? platform::Vec2{0, 1}
                         : arrow == platform::Key::Left ? platform::Vec2{-1, 0}
                                                        : platform::Vec2{1, 0};
    // The nearest control within about 60 degrees of the arrow wins; only when none lies there, the
    // nearest one further to the side. Straight ahead beats a shorter step to the side.
    platform::Object* best[2] = {nullptr, nullptr};  // within the cone, anywhere ahead
    float bestScore[2] = {0, 0};
    for (platform::Object* c : controls) {
        auto at = centreOf(*c);
        if (c == &from || !at) {
            continue;
        }
        platform::Vec2 d = *at - *start;
        float along = d.x * dir.x + d.y * dir.y;
        float across = std::abs(d.x * dir.y - d.y * dir.x);
        if (along < 1) {
            continue;
        }
        float score = along + 4 * across;
        for (int k = across <= 2 * along ? 0 : 1; k < 2; ++k) {
            if (!best[k] || score < bestScore[k]) {
                best[k] = c;
                bestScore[k] = score;
            }
        }
    }
    return best[0] ? best[0] : best[1];
}

void MenuFocus::onLateFrame() {
    FocusScope* top = FocusScope::top(world());
    if (!top) {
        scope_ = nullptr;
        focus(nullptr);
        return;
    }
    std::vector<platform::Object*> controls = controlsOf(*top);
    auto reachable = [&](const platform::Object* o) {
        return o && std::find(controls.begin(), controls.end(), o) != controls.end();
    };
    if (top != scope_.get()) {
        // A new screen or dialog: the keys of this frame opened it and are not taken again.
        scope_ = top;
        focus(firstChoice(*top, controls));
        return;
    }
    if (!reachable(focused.get())) {
        // A control laid over the focused one (the garage's lock over Select) takes the focus in its
        // place; else, the focused control gone (a panel over the screen closed, a button hid), the
        // screen's first choice.
        platform::Object* over = coveringControl(focused.get(), controls);
        focus(over ? over : firstChoice(*top, controls));
    }
    // A full-screen ad is on top of every screen: its keys are its own.
    if (world().system<platform::SdkRuntime>().adOnScreen()) {
        return;
    }
    const platform::Input& input = world().input();
    if (input.backReleased() && top->backButton && top->backButton->activeInHierarchy()) {
        press(*top->backButton);
        return;
    }
    if (!focused) {
        return;
    }
    const std::optional<platform::Key> stick = stickArrow(input);
    for (platform::Key arrow :
         {platform::Key::Up, platform::Key::Down, platform::Key::Left, platform::Key::Right}) {
        bool sideways = arrow == platform::Key::Left || arrow == platform::Key::Right;
        if ((input.released(arrow) || stick == arrow) && !(sideways && top->keepLeftRight)) {
            if (platform::Object* next = nearest(controls, *focused, arrow)) {
                focus(next);
            }
            return;
        }
    }
    if (input.released(platform::Key::Return) && !top->keepReturn) {
        press(*focused);
    }
}

std::optional<platform::Key> MenuFocus::stickArrow(const platform::Input& input) {
    // A push past most of the way is one step; the stick has to come back near the middle before
    // the next, so holding it does not race through the buttons.
    constexpr float kPush = 0.6f;
    constexpr float kRest = 0.3f;
    const float x = input.padSteer;
    const float y = input.padVertical;
    if (std::abs(x) < kRest && std::abs(y) < kRest) {
        stickAtRest_ = true;
        return std::nullopt;
    }
    if (!stickAtRest_ || std::max(std::abs(x), std::abs(y)) < kPush) {
        return std::nullopt;
    }
    stickAtRest_ = false;
    if (std::abs(y) >= std::abs(x)) {
        return y < 0 ? platform::Key::Up : platform::Key::Down;
    }
    return x < 0 ? platform::Key::Left : platform::Key::Right;
}

void MenuFocus::focus(platform::Object* control) {
    focused = control;
    // The focus works without a marker too; only the frame is missing.
    if (!marker) {
        return;
    }
    if (!control) {
        parkMarker();
        return;
    }
    // Taken once, before the first move, because afterwards the parent is a control.
    if (!markerHome_) {
        markerHome_ = marker->parent();
    }
    // Last child of the control, so the frame is drawn over it and its label.
    marker->setParent(control, false);
    marker->setActive(true);
}

void MenuFocus::parkMarker() {
    // Runs every frame while no scope is open, so both steps are skipped once the marker is hidden
    // and home. The caller has already checked that there is a marker.
    if (marker->activeSelf()) {
        marker->setActive(false);
    }
    if (markerHome_ && marker->parent() != markerHome_.get()) {
        marker->setParent(markerHome_.get(), false);
    }
}

platform::Reflect<MenuFocus> MenuFocus::reflect() {
    return platform::Reflect<MenuFocus>("MenuFocus")
        .field("marker", &MenuFocus::marker)
        .field("focused", &MenuFocus::focused);
}

}  // namespace menus
