/*
 * Scales the turn by the frame's duration, so its speed does not depend on the frame rate.
 */
#include "garage/turntable.h"

namespace garage {

platform::Reflect<Turntable> Turntable::reflect() {
    return platform::Reflect<Turntable>("Turntable").field("degreesPerSecond", &Turntable::degreesPerSecond);
}

void Turntable::onFrame() {
    object().rotate({0, degreesPerSecond * world().time().deltaTime, 0});
}

}  // namespace garage
