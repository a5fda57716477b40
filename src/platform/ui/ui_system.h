#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/layout.h"
#include "platform/ui/pointer_event.h"

namespace platform {

class Canvas;

// The UI of a world: lays out its canvases, hands the pointer to the element under it and lists
// what the front end draws. Screen coordinates are window pixels, origin at the top left, y down.
//
// Pointer rules (each pointer alike: the mouse, or each finger of a touch screen, every one with a
// press of its own): the topmost pointer target under the pointer (a graphic that is
// enabled, active and not in a group that lets the pointer through) is hit; from it the nearest
// handler upwards receives the press; a click is a press and a release over the same button or
// toggle without a drag; a drag begins once the pointer is `dragThresholdPx` away from where it
// was pressed, and then ends at the release. Handlers in a group that is not interactable get
// nothing, but their graphics still stop the pointer. The front end or a script feeds the pointer
// with pointerDown/Move/Up; the events are dispatched, in order, in the input step of the next frame.
class UiSystem final : public System {
public:
    explicit UiSystem(World& world);

    float dragThresholdPx = 10;  // screen pixels the pointer moves before a drag begins

    // The window's size in pixels; 1280 x 720 until set.
    void setScreenSize(int width, int height);
    Vec2 screenSize() const { return screen_; }

    // `pointer` tells the fingers on the screen apart (0: the mouse, or the only finger); a pointer
    // goes down again only after its up.
    void pointerDown(Vec2 screenPx, int pointer = 0);
    void pointerMove(Vec2 screenPx, int pointer = 0);
    void pointerUp(Vec2 screenPx, int pointer = 0);
    bool pointerHeld() const { return !presses_.empty(); }
    // Whether a press under way has become a drag.
    bool dragging() const;

    // The object of the topmost pointer target at a point; null over nothing.
    Object* hitTest(Vec2 screenPx) const;
    // The centre of an element's rectangle in screen pixels; empty when it is inactive or not under
    // an active canvas.
    std::optional<Vec2> screenCenterOf(const Object& object) const;
    // Its rectangle and the map from its frame to canvas units.
    std::optional<UiLayout> layoutOf(const Object& object) const;
    // Its corners in screen pixels (bottom left, bottom right, top right, top left of its frame).
    std::optional<std::array<Vec2, 4>> screenCornersOf(const Object& object) const;
    // Whether a pointer target outside the element and drawn above it lies over its centre (a click
    // there would not reach it). False for an element not on screen.
    bool isCovered(const Object& object) const;
    // The top-most element drawn over the object's centre (not one of its own children); null
    // when nothing covers it.
    const Object* coverOf(const Object& object) const;
    // Screen pixels per canvas unit of a canvas.
    float scaleOf(const Canvas& canvas) const;

    // Everything to draw this frame, back to front: canvases by sort order, then hierarchy order.
    std::vector<DrawItem> collectDrawList() const;

    // Dispatches the pointer events fed since the last frame.
    void onInput() override;
    void onSceneUnload() override;

private:
    enum class Action { Down, Move, Up };
    struct Queued {
        Action action;
        Vec2 position;
        int pointer;
    };
    // One pointer's press, from its down to its up.
    struct Press {
        int pointer = 0;
        bool dragging = false;
        Vec2 pressAt{};
        Vec2 lastAt{};
        Ref<Object> pressed;  // receives the press and its release
        Ref<Object> clicked;  // the button or toggle a release over it would click
        Ref<Object> dragged;  // receives the drag
    };
    // An element with its layout and the canvas it lies on.
    struct Placed {
        const Object* object = nullptr;
        UiLayout layout;
        float scale = 1;
    };

    std::vector<const Canvas*> rootCanvases() const;
    // Visits the active elements of every canvas in draw order.
    void eachElement(const std::function<void(const Placed&)>& fn) const;
    std::optional<Placed> place(const Object& object) const;
    Vec2 toScreen(const Placed& p, Vec2 local) const;
    std::optional<Vec2> toLocal(const Placed& p, Vec2 screenPx) const;
    bool hits(const Placed& p, Vec2 screenPx) const;

    Press* pressOf(int pointer);
    void down(int pointer, Vec2 at);
    void move(Press& press, Vec2 at);
    void up(int pointer, Vec2 at);
    void deliver(Object* target, EventTriggerType type, Vec2 at, const Press& press);
    void slide(Object* target, Vec2 at);

    World& world_;
    Vec2 screen_{1280, 720};
    std::vector<Queued> queue_;
    std::vector<Press> presses_;
};

}  // namespace platform
