#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace platform {

// The base of everything the UI draws (images and labels): a colour and whether the pointer can
// hit it. A disabled graphic is neither drawn nor hit.
class Graphic : public Behaviour {
public:
    Color color;                // multiplied with the sprite or the text; alpha 0 is invisible
    bool pointerTarget = true;  // the pointer can hit its rectangle (and so reach handlers above it)
};

}  // namespace platform
