/*
 * Loads a settings panel from a scene file and checks that bindings, layout and sprites written
 * there work in a running world. The fixture registers the UI types, then the scene folder, then
 * loads, and the tests drive the result through `ui` and frame().
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene_files.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/register_types.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

using namespace platform;

namespace {

// The settings panel of the fixture assets: its apply button is bound, in the file, to the sound
// toggle's Press and to the volume slider's setValue with 0.75.
class SettingsPanel : public ::testing::Test {
protected:
    // ASSERT macros cannot be used in a constructor, so the outcome is kept in `loaded` and each
    // test asserts it before looking up objects.
    SettingsPanel() {
        registerUiTypes();
        scene::registerSceneFiles(world, std::string(NY_FIXTURES) + "/ui");
        std::string error;
        loaded = world.loadSceneNow("Settings Panel", &error);
        EXPECT_TRUE(loaded) << error;
    }
    void frame() { world.step(1.0f / 60.0f); }

    World world;
    // Must stay below `world`, because members are initialised in the order they are declared.
    UiSystem& ui = world.system<UiSystem>();
    bool loaded = false;
};

TEST_F(SettingsPanel, ButtonBoundInTheFileCallsItsOperations) {
    ASSERT_TRUE(loaded);
    Object* apply = world.find("Canvas/Apply");
    Toggle* sound = world.find("Canvas/Sound")->getComponent<Toggle>();
    Slider* volume = world.find("Canvas/Volume")->getComponent<Slider>();
    ASSERT_TRUE(apply && sound && volume);
    // The starting value differs from 0.75, so the later check can pass only if the click changed
    // it.
    EXPECT_FLOAT_EQ(volume->value(), 0.2f);
    ASSERT_EQ(apply->getComponent<Button>()->onClick.bindings.size(), 2u);
    // Pinned 40 in from the bottom right corner, 200 x 80.
    auto centre = ui.screenCenterOf(*apply);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 1280 - 40 - 100, 1e-3);
    EXPECT_NEAR(centre->y, 720 - 40 - 40, 1e-3);
    // The caption lies over the button's centre and is hit first. Being the button's own child, it
    // does not count as covering it.
    EXPECT_EQ(ui.hitTest(*centre), world.find("Canvas/Apply/Caption"));
    EXPECT_FALSE(ui.isCovered(*apply));

    // Press and release go through separate frames at the same point, so this is a click and not a
    // drag.
    ui.pointerDown(*centre);
    frame();
    ui.pointerUp(*centre);
    frame();
    EXPECT_TRUE(sound->isOn());
    EXPECT_FLOAT_EQ(volume->value(), 0.75f);
    EXPECT_EQ(world.find("Canvas/Apply/Caption")->getComponent<Label>()->plainText(), "Apply");
}

TEST_F(SettingsPanel, DrawListShowsTheFileSprites) {
    ASSERT_TRUE(loaded);
    auto items = ui.collectDrawList();
    ASSERT_EQ(items.size(), 4u);
    ASSERT_TRUE(items[0].sprite);
    EXPECT_EQ(items[0].sprite->path, "generated:rounded");
    EXPECT_NEAR(items[0].color.b, 0xc0 / 255.0f, 1e-6);
    EXPECT_EQ(items[3].kind, DrawItem::Kind::Text);
}

}  // namespace
