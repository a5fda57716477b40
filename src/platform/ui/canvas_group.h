#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/reflect.h"

namespace platform {

class Object;

// Fades, locks or lets the pointer through a whole branch of the UI at once. Groups nest: alphas
// multiply, and any group that is not interactable (or lets the pointer through) decides for all
// below it, up to a group that ignores its parents.
class CanvasGroup final : public Behaviour {
public:
    float alpha = 1;            // 0 to 1, multiplies the alpha of every graphic below
    bool interactable = true;   // false: buttons, toggles, sliders and triggers below ignore the pointer
    bool blocksPointer = true;  // false: the pointer passes through the graphics below
    bool ignoreParentGroups = false;  // groups above this one have no effect below it

    // The combined effect of the enabled groups on an object and above it.
    static float alphaOf(const Object& object);
    static bool interactableAt(const Object& object);
    static bool blocksPointerAt(const Object& object);

    static auto reflect() {
        return Reflect<CanvasGroup>("CanvasGroup")
            .field("alpha", &CanvasGroup::alpha)
            .field("interactable", &CanvasGroup::interactable)
            .field("blocksPointer", &CanvasGroup::blocksPointer)
            .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }
};

}  // namespace platform
