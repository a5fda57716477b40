#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/reflect.h"

namespace platform::vehicle {

// What a ground is like to drive on, on the object of its collider (or a parent of it): grass and
// sand drag at the tyres and give less grip than the road. A collider without one is road.
class GroundSurface final : public Behaviour {
public:
    float rollingDrag = 0.3f;  // share of a wheel's load that holds it back while rolling (road: 0)
    float grip = 0.85f;        // factor on the tyres' grip (road: 1)

    static auto reflect() {
        return platform::Reflect<GroundSurface>("GroundSurface")
            .field("rollingDrag", &GroundSurface::rollingDrag)
            .field("grip", &GroundSurface::grip);
    }
};

}  // namespace platform::vehicle
