#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/reflect.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace platform::vehicle {

class VehicleRoot;

// The HUD's speedometer: the driven vehicle's speed in whole km/h, and a dial filled up to it.
class Speedometer final : public Behaviour {
public:
    Ref<Label> speedText;  // the number
    Ref<Image> dial;       // a filled image, full at `maxKmh`; may be empty
    float maxKmh = 200;    // km/h of a full dial

    static auto reflect() {
        return platform::Reflect<Speedometer>("Speedometer")
            .field("speedText", &Speedometer::speedText)
            .field("dial", &Speedometer::dial)
            .field("maxKmh", &Speedometer::maxKmh);
    }

protected:
    // After the frame's work, so it shows where the physics left the vehicle.
    void onLateFrame() override;

private:
    Ref<VehicleRoot> vehicle_;
    int32_t shown_ = -1;
};

}  // namespace platform::vehicle
