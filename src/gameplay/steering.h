#pragma once

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class Image;
class RectTransform;
class CanvasGroup;
class EventTrigger;
namespace vehicle {
class MobileInput;
}
}  // namespace platform

namespace gameplay {

// The on-screen steering wheel: one finger turns the wheel image around its centre, up to a limit
// each way; let go, it springs back to the centre. Every frame its position goes to the vehicle's
// on-screen input as a steer value from -1 to 1.
class Steering final : public platform::Behaviour {
public:
    platform::Ref<platform::vehicle::MobileInput> mobileInput;  // receives the steer value every frame
    platform::Ref<platform::Object> steeringWheelGameObject;    // the wheel image's object
    platform::Ref<platform::Image> steeringWheelTexture;        // the image on this object
    float input = 0;                              // the last steer value sent, -1..1 in hundredths
    float steeringWheelAngle = 0;                 // degrees the wheel is turned; clockwise positive
    float steeringWheelMaximumsteerAngle = 270;   // degrees: the limit of the turn each way
    float steeringWheelResetPosSpeed = 20;        // degrees per frame back to the centre when released
    float steeringWheelCenterDeadZoneRadius = 5;  // screen pixels around the centre that turn nothing
    platform::Ref<platform::RectTransform> steeringWheelRect;       // the image's rectangle, turned
    platform::Ref<platform::CanvasGroup> steeringWheelCanvasGroup;  // the group on the image, if any
    float steeringWheelTempAngle = 0;                    // degrees: the finger's direction at the last step
    float steeringWheelNewAngle = 0;                     // degrees: the finger's direction now
    bool steeringWheelPressed = false;                   // the wheel is held
    platform::Vec2 steeringWheelCenter{};                // screen pixels
    platform::Vec2 steeringWheelTouchPos{};              // screen pixels: the finger's last position
    platform::Ref<platform::EventTrigger> eventTrigger;  // the trigger on the wheel's object

    // The steer value of the current angle: hundredths of the limit, halves to the even neighbour.
    float GetSteeringWheelInput() const;
    bool isSteeringWheelPressed() const { return steeringWheelPressed; }
    void SteeringWheelInit();
    void SteeringWheelEventsInit();
    void SteeringWheelControlling();

    static platform::Reflect<Steering> reflect();

protected:
    void onCreate() override;
    void onFrame() override;
    void onDisable() override;

private:
    // Degrees, 0 to 180, between the screen's up and the way from the centre to `at`.
    float directionOf(platform::Vec2 at) const;
    // Takes the wheel's centre on screen; false while the wheel is not laid out on a canvas.
    bool takeCenter();

    platform::Vec2 screenSize_{};  // the screen size the centre was taken at
    bool initialised_ = false;
};

}  // namespace gameplay
