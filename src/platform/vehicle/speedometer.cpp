/*
 * Each late frame takes the driven vehicle's forward speed, or zero without one, to the label and
 * the dial.
 */
#include "platform/vehicle/speedometer.h"

#include <cmath>
#include <string>

#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/vehicle/vehicle_finder.h"

namespace platform::vehicle {

void Speedometer::onLateFrame() {
    VehicleRoot* v = drivenVehicle(world(), vehicle_);
    float kmh = v ? std::fabs(v->forwardSpeed()) * 3.6f : 0.0f;
    // Bounded before lround, whose result is unspecified for NaN or values out of range.
    kmh = std::isfinite(kmh) ? std::min(kmh, 9999.0f) : 0.0f;
    auto whole = static_cast<int32_t>(std::lround(kmh));
    // The text is rebuilt only when the number changes.
    if (whole != shown_ && speedText) {
        shown_ = whole;
        speedText->text = std::to_string(whole);
    }
    if (dial) {
        float most = std::isfinite(maxKmh) && maxKmh > 0 ? maxKmh : 200.0f;
        // Uses the unrounded speed, so the dial moves between whole numbers.
        dial->fillAmount = std::min(1.0f, kmh / most);
    }
}

}  // namespace platform::vehicle
