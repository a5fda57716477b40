#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {

// Stacks its active children from the top of its own rectangle down, each as tall as its
// rectangle and `spacing` canvas units below the one before, so that a hidden panel leaves no gap.
// A child's vertical anchors should be at the top; its width and horizontal place stay as set.
class ColumnLayout final : public Behaviour {
public:
    float spacing = 8;  // canvas units between two children

    // Places the children now; the layout also does so before every frame is drawn.
    void Arrange();

    static Reflect<ColumnLayout> reflect();

protected:
    void onStart() override { Arrange(); }
    void onLateFrame() override { Arrange(); }
};

}  // namespace platform
