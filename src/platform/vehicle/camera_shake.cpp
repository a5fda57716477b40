/*
 * Watches the driven vehicle's knock counter each late frame, turns a new hard knock into a
 * starting amplitude and writes a fading wobble into the camera's shake offset and roll. Shake can
 * also be called directly and shares the same start and age.
 */
#include "platform/vehicle/camera_shake.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/vehicle/vehicle_finder.h"

namespace platform::vehicle {

// Fades with the square of the time left: a 0.4 m shake is down to 0.1 m halfway through. Once the
// duration is over it is zero.
float CameraShake::amplitude() const {
    float d = std::isfinite(durationSeconds) && durationSeconds > 0 ? durationSeconds : 0.45f;
    float left = 1 - age_ / d;
    return left > 0 ? start_ * left * left : 0.0f;
}

void CameraShake::Shake(float metres) {
    if (!std::isfinite(metres) || metres <= 0) {
        return;
    }
    float most = std::isfinite(maxMetres) ? std::max(0.0f, maxMetres) : 0.45f;
    metres = std::min(metres, most);
    if (metres >= amplitude()) {
        start_ = metres;
        age_ = 0;
    }
}

void CameraShake::onLateFrame() {
    if (VehicleRoot* v = drivenVehicle(world(), vehicle_)) {
        const VehicleRoot::Knock& k = v->lastKnock();
        // The count starts at -1, so the first vehicle seen only sets the baseline and its earlier
        // knocks cause no shake.
        if (knocks_ >= 0 && k.count > knocks_ && k.normalSpeed >= minKnockSpeed) {
            Shake(k.normalSpeed * metresPerSpeed);
        }
        knocks_ = k.count;
    }
    age_ += world().time().deltaTime;
    Camera* cam = object().getComponent<Camera>();
    if (!cam) {
        return;
    }
    float a = amplitude();
    if (a <= 0) {
        cam->shakeOffset = {};
        cam->shakeRollDegrees = 0;
        return;
    }
    // Two sines apart in frequency and phase give an irregular but repeatable wobble.
    float f = std::isfinite(frequency) ? frequency : 22.0f;
    float t = age_ * f * 2 * kPi;
    cam->shakeOffset = {a * std::sin(t), a * 0.7f * std::sin(t * 1.37f + 1.1f), 0};
    cam->shakeRollDegrees = a * rollPerMetre * std::sin(t * 0.83f + 2.3f);
}

// Otherwise the view would stay frozen at its last offset.
void CameraShake::onDisable() {
    if (Camera* cam = object().getComponent<Camera>()) {
        cam->shakeOffset = {};
        cam->shakeRollDegrees = 0;
    }
}

}  // namespace platform::vehicle
