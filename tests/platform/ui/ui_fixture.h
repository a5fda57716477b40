#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_types.h"
#include "platform/ui/ui_system.h"

namespace nytest {

// A world with one canvas at the reference resolution (1280 x 720, one pixel per canvas unit), so
// an element at anchored position (x, y) has its centre at screen pixel (640 + x, 360 - y).
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        platform::registerUiTypes();
        canvas = world.createObject("Canvas");
        canvas->addComponent<platform::Canvas>();
    }

    // An element with a rectangle centred on `at` (canvas units from the canvas centre).
    platform::Object* element(const std::string& name, platform::Vec2 at, platform::Vec2 size,
                              platform::Object* parent = nullptr) {
        platform::Object* o = world.createObject(name, parent ? parent : canvas);
        auto* rt = o->addComponent<platform::RectTransform>();
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        return o;
    }
    // The same with an image, so the pointer can hit it.
    platform::Object* image(const std::string& name, platform::Vec2 at, platform::Vec2 size,
                            platform::Object* parent = nullptr) {
        platform::Object* o = element(name, at, size, parent);
        o->addComponent<platform::Image>();
        return o;
    }

    void frame() { world.step(1.0f / 60.0f); }
    void tap(platform::Vec2 p) {
        ui.pointerDown(p);
        frame();
        ui.pointerUp(p);
        frame();
    }

    platform::World world;
    platform::UiSystem& ui = world.system<platform::UiSystem>();
    platform::Object* canvas = nullptr;
};

inline void expectNear(platform::Vec2 actual, platform::Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace nytest
