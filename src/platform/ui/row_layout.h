#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {

// Lays its active children side by side as one row centred in its own rectangle, each as wide as its
// rectangle and `spacing` canvas units apart, so that a row of buttons stays centred whichever of
// them are shown. A child's own horizontal anchors should be at the middle; its height and
// vertical place stay as set.
class RowLayout final : public Behaviour {
public:
    float spacing = 20;  // canvas units between two children

    // Places the children now; the layout also does so before every frame is drawn.
    void Arrange();

    static Reflect<RowLayout> reflect();

protected:
    void onStart() override { Arrange(); }
    void onLateFrame() override { Arrange(); }
};

}  // namespace platform
