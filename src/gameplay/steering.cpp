/*
 * Turns a finger dragging the on-screen wheel into a steering input. The pointer handlers note
 * only whether the wheel is held, where the finger is and its direction at the press. The frame
 * step then changes the wheel's angle, rotates the image and passes the angle, as a share of its
 * limit, to the mobile input. A released wheel goes back to the centre by a fixed step per frame.
 */
#include "gameplay/steering.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/mobile_input.h"

namespace gameplay {

void Steering::onCreate() {
    steeringWheelTexture = object().getComponent<platform::Image>();
}

void Steering::onFrame() {
    // Once: an image without a rectangle would otherwise add its pointer handlers every frame.
    if (!initialised_ && !steeringWheelRect && steeringWheelTexture) {
        initialised_ = true;
        SteeringWheelInit();
    }
    // The angle is brought up to date first, so the input sent below belongs to this frame's
    // finger position.
    SteeringWheelControlling();
    input = GetSteeringWheelInput();
    if (mobileInput) {
        mobileInput->SetSteer(input);
    }
}

// Lets go of the wheel, as the end of the drag may not arrive while disabled. The angle itself is
// kept, and later frames bring it back to the centre.
void Steering::onDisable() {
    input = 0;
    steeringWheelPressed = false;
}

void Steering::SteeringWheelInit() {
    if (!steeringWheelTexture) {
        return;
    }
    steeringWheelGameObject = &steeringWheelTexture->object();
    steeringWheelRect = steeringWheelGameObject->getComponent<platform::RectTransform>();
    steeringWheelCanvasGroup = steeringWheelGameObject->getComponent<platform::CanvasGroup>();
    // The centre is taken before the handlers are added, because they measure the finger's
    // direction from it.
    takeCenter();
    SteeringWheelEventsInit();
}

bool Steering::takeCenter() {
    if (!steeringWheelRect) {
        return false;
    }
    auto at = steeringWheelRect->screenPosition();
    if (!at) {
        return false;
    }
    // Centre and screen size are stored together. If the position cannot be had after a resize,
    // the old size stays, the mismatch remains and the next frame tries again.
    steeringWheelCenter = *at;
    screenSize_ = world().system<platform::UiSystem>().screenSize();
    return true;
}

void Steering::SteeringWheelEventsInit() {
    if (!steeringWheelGameObject) {
        return;
    }
    eventTrigger = steeringWheelGameObject->getComponent<platform::EventTrigger>();
    // A trigger already on the wheel is reused, so its other listeners stay in place.
    if (!eventTrigger) {
        eventTrigger = steeringWheelGameObject->addComponent<platform::EventTrigger>();
    }
    // The handlers live on the trigger, so each holds a reference and checks that this component
    // still exists before using it.
    platform::Ref<Steering> self(this);
    eventTrigger->addListener(platform::EventTriggerType::PointerDown, [self](platform::PointerEvent& e) {
        if (!self) {
            return;
        }
        e.use();
        self->steeringWheelPressed = true;
        self->steeringWheelTouchPos = e.position;
        // The press sets the direction that later movement is compared with, so grabbing the wheel
        // at its side does not make it jump to the finger.
        self->steeringWheelTempAngle = self->directionOf(e.position);
    });
    eventTrigger->addListener(platform::EventTriggerType::Drag, [self](platform::PointerEvent& e) {
        if (!self) {
            return;
        }
        e.use();
        self->steeringWheelTouchPos = e.position;
    });
    eventTrigger->addListener(platform::EventTriggerType::EndDrag, [self](platform::PointerEvent&) {
        if (self) {
            self->steeringWheelPressed = false;
        }
    });
    // A tap lifted before the pointer moved far enough to start a drag has no end of drag; without
    // this the wheel would stay held and the vehicle would keep turning.
    eventTrigger->addListener(platform::EventTriggerType::PointerUp, [self](platform::PointerEvent&) {
        if (self) {
            self->steeringWheelPressed = false;
        }
    });
}

// Degrees between screen up and the line from the wheel's centre to the point, 0 to 180 without a
// side: straight left and straight right both give 90. The caller adds the side. A point exactly
// on the centre has no direction and gives 0.
float Steering::directionOf(platform::Vec2 at) const {
    platform::Vec2 v = at - steeringWheelCenter;
    if (v.x == 0 && v.y == 0) {
        return 0;
    }
    const platform::Vec2 up = platform::kScreenUp;
    // The dot and cross products with the up vector. Dropping the sign of the cross product is
    // what makes both sides read alike.
    float along = up.x * v.x + up.y * v.y;
    float across = up.x * v.y - up.y * v.x;
    return std::atan2(std::fabs(across), along) * platform::kRadToDeg;
}

void Steering::SteeringWheelControlling() {
    if (steeringWheelGameObject && !steeringWheelGameObject->activeSelf()) {
        steeringWheelGameObject->setActive(true);
    }
    // A resized window (or fullscreen) moves the wheel on screen; the finger is measured from
    // where it is now.
    if (steeringWheelRect && world().system<platform::UiSystem>().screenSize() != screenSize_) {
        takeCenter();
    }
    if (steeringWheelPressed) {
        steeringWheelNewAngle = directionOf(steeringWheelTouchPos);
        // Near the centre a tiny movement swings the direction widely, so it does not turn the
        // wheel there. The last direction is still updated below, so leaving this zone causes no
        // jump.
        if ((steeringWheelTouchPos - steeringWheelCenter).length() > steeringWheelCenterDeadZoneRadius) {
            float d = steeringWheelNewAngle - steeringWheelTempAngle;
            // Right of the centre a direction growing from 30 to 50 adds 20 degrees; left of it
            // the same growth means the opposite turn and takes 20 off.
            steeringWheelAngle += steeringWheelTouchPos.x > steeringWheelCenter.x ? d : -d;
        }
        if (steeringWheelAngle > steeringWheelMaximumsteerAngle) {
            steeringWheelAngle = steeringWheelMaximumsteerAngle;
        } else if (steeringWheelAngle < -steeringWheelMaximumsteerAngle) {
            steeringWheelAngle = -steeringWheelMaximumsteerAngle;
        }
        steeringWheelTempAngle = steeringWheelNewAngle;
    } else if (!platform::math::approximately(steeringWheelAngle, 0)) {
        // A remainder smaller than one step goes straight to 0, otherwise the wheel would swing
        // back and forth across the centre. With a step of 10, an angle of 25 goes to 15, 5 and
        // then 0.
        if (std::fabs(steeringWheelResetPosSpeed) > std::fabs(steeringWheelAngle)) {
            // Snapped to the centre; the image shows it from the next frame.
            steeringWheelAngle = 0;
            return;
        }
        steeringWheelAngle +=
            steeringWheelAngle > 0 ? -steeringWheelResetPosSpeed : steeringWheelResetPosSpeed;
    }
    if (steeringWheelRect) {
        steeringWheelRect->setEulerAngles({0, 0, -steeringWheelAngle});
    }
}

float Steering::GetSteeringWheelInput() const {
    // Hundredths computed as angle × 100 ÷ limit, so that a turn of exactly 2.5 hundredths stays
    // exactly 2.5 and rounds to the even 2.
    double hundredths =
        static_cast<double>(steeringWheelAngle) * 100.0 / static_cast<double>(steeringWheelMaximumsteerAngle);
    // A limit of 0 makes the division infinite or not a number; the vehicle then gets no steering.
    if (!std::isfinite(hundredths)) {
        return 0;
    }
    hundredths = std::clamp(hundredths, -1.0e6, 1.0e6);
    // In the default rounding mode halves go to the even neighbour: 45 degrees of a 200 degree
    // limit is 22.5 hundredths, which becomes 0.22.
    return static_cast<float>(std::nearbyint(hundredths) / 100.0);
}

platform::Reflect<Steering> Steering::reflect() {
    return platform::Reflect<Steering>("Steering")
        .field("mobileInput", &Steering::mobileInput)
        .field("steeringWheelGameObject", &Steering::steeringWheelGameObject)
        .field("steeringWheelTexture", &Steering::steeringWheelTexture)
        .field("input", &Steering::input)
        .field("steeringWheelAngle", &Steering::steeringWheelAngle)
        .field("steeringWheelMaximumsteerAngle", &Steering::steeringWheelMaximumsteerAngle)
        .field("steeringWheelResetPosSpeed", &Steering::steeringWheelResetPosSpeed)
        .field("steeringWheelCenterDeadZoneRadius", &Steering::steeringWheelCenterDeadZoneRadius)
        .field("steeringWheelRect", &Steering::steeringWheelRect)
        .field("steeringWheelCanvasGroup", &Steering::steeringWheelCanvasGroup)
        .field("steeringWheelTempAngle", &Steering::steeringWheelTempAngle)
        .field("steeringWheelNewAngle", &Steering::steeringWheelNewAngle)
        .field("steeringWheelPressed", &Steering::steeringWheelPressed)
        .field("steeringWheelCenter", &Steering::steeringWheelCenter)
        .field("steeringWheelTouchPos", &Steering::steeringWheelTouchPos)
        .field("eventTrigger", &Steering::eventTrigger);
}

}  // namespace gameplay
