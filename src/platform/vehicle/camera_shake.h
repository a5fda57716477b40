#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/reflect.h"

namespace platform {
class Camera;
}

namespace platform::vehicle {

class VehicleRoot;

// Shakes the camera on its object for a moment when the driven vehicle knocks into something,
// harder for harder knocks. It moves only the drawn view (Camera::shakeOffset), never the camera's
// object, so it adds to whatever places the camera, in any order.
class CameraShake final : public Behaviour {
public:
    float minKnockSpeed = 4;        // m/s along the normal: softer knocks do not shake
    float metresPerSpeed = 0.02f;   // m of shake per m/s of knock
    float maxMetres = 0.45f;        // m at most
    float rollPerMetre = 12;        // deg of roll per m of shake
    float durationSeconds = 0.45f;  // s until it has died away
    float frequency = 22;           // shakes per second

    static auto reflect() {
        return platform::Reflect<CameraShake>("CameraShake")
            .field("minKnockSpeed", &CameraShake::minKnockSpeed)
            .field("metresPerSpeed", &CameraShake::metresPerSpeed)
            .field("maxMetres", &CameraShake::maxMetres)
            .field("rollPerMetre", &CameraShake::rollPerMetre)
            .field("durationSeconds", &CameraShake::durationSeconds)
            .field("frequency", &CameraShake::frequency);
    }

    // Starts a shake of `metres` now (a bigger one already running is kept).
    void Shake(float metres);
    float amplitude() const;  // m of the running shake at this moment

protected:
    void onLateFrame() override;
    void onDisable() override;

private:
    Ref<VehicleRoot> vehicle_;
    int64_t knocks_ = -1;
    float start_ = 0;  // m at the start of the running shake
    float age_ = 0;    // s since it started
};

}  // namespace platform::vehicle
