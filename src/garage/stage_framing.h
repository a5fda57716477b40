#pragma once

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class Canvas;
}

namespace garage {

// Frames the garage's vehicle at any aspect ratio. While `screen` is shown, the camera on this
// object keeps its direction and moves so that the shown vehicle (the active child of `vehicles`),
// whichever way its stand has turned it, stays whole in the part of the screen that the garage's
// controls leave free: `leftInset` canvas units from the left (the info panel and the left arrow),
// `rightInset` from the right (the right arrow), `topInset` from the top and `bottomInset` from the
// bottom. Elsewhere the camera is where its scene put it; several framings of one camera, each for
// its own screen, take turns.
class StageFraming final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> screen;
    platform::Ref<platform::Object> vehicles;
    platform::Ref<platform::Canvas> canvas;  // the canvas the insets are measured on
    float leftInset = 730;
    float rightInset = 170;
    float topInset = 120;
    float bottomInset = 240;
    // When 0 or more, the free part ends this many canvas units left of the screen's middle (beside
    // a menu centred on the screen) instead of `rightInset` from the right.
    float endBeforeMiddle = -1;
    float fill = 0.92f;  // of the free width or height the vehicle takes at most

    static platform::Reflect<StageFraming> reflect();

    // The cylinder about the vertical axis of `stand` that holds every drawn part of `vehicle`
    // however the stand turns it: its middle (in the stand's frame), radius and half height; false
    // for a vehicle with nothing drawn.
    struct Bounds {
        platform::Vec3 middle;
        float radius = 0;
        float halfHeight = 0;
    };
    static bool turningBounds(const platform::Object& vehicle, const platform::Object& stand, Bounds& out);

protected:
    void onStart() override;
    void onLateFrame() override;

private:
    platform::Vec3 scenePosition_;
    bool placed_ = false;  // this framing placed the camera, at `placedAt_`
    platform::Vec3 placedAt_;
    const platform::Object* measured_ = nullptr;  // the vehicle `bounds_` were taken of
    Bounds bounds_;
};

}  // namespace garage
