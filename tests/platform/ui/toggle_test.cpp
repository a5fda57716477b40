/*
 * Checks toggles alone and in a group that keeps one of them on. ToggleRow records value changes
 * as text in `changes`, so tests can compare both the final states and the order of notifications.
 * A change may come from setIsOn(), from a tap, from the group's start or from a toggle becoming
 * active, and the group's rule has to hold after each.
 */
#include "platform/ui/toggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/toggle_group.h"
#include "ui_fixture.h"

using namespace platform;
using nytest::UiFixture;

namespace {

// Three toggles in one group, side by side, the first on; every value change is written down.
class ToggleRow : public nytest::UiFixture {
protected:
    // The toggles are centred at x 440, 640 and 840 on screen.
    ToggleRow() {
        group = canvas->addComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            std::string name = "T" + std::to_string(i);
            Object* o = image(name, {static_cast<float>(i * 200 - 200), 0}, {100, 100});
            auto* t = o->addComponent<Toggle>();
            // The state is set before the toggle joins the group and before the listener exists,
            // so `changes` starts empty.
            t->setIsOnWithoutNotify(i == 0);
            t->setGroup(group);
            // `name` is captured by copy, because the loop's variable is gone when the listener
            // runs.
            t->onValueChanged.addListener([this, name](const Value& v) {
                changes.push_back(name + (std::get<bool>(v) ? " on" : " off"));
            });
            toggles.push_back(t);
        }
    }
    std::vector<bool> states() const {
        std::vector<bool> s;
        for (Toggle* t : toggles) {
            s.push_back(t->isOn());
        }
        return s;
    }

    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
};

TEST_F(ToggleRow, TurningOneOnTurnsTheOthersOff) {
    toggles[2]->setIsOn(true);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));
    // The toggle that loses its place reports first, so its listeners run before those of the new
    // one.
    EXPECT_EQ(changes, (std::vector<std::string>{"T0 off", "T2 on"}));
}

// Turning off the only one that is on is refused without a notification, from code and by click
// alike.
TEST_F(ToggleRow, GroupKeepsOneOn) {
    toggles[0]->setIsOn(false);
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(changes.empty());
    tap({440, 360});  // a click on the toggle that is on
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(changes.empty());
}

TEST_F(ToggleRow, ClickSwitchesWithinTheGroup) {
    tap({640, 360});
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(changes, (std::vector<std::string>{"T0 off", "T1 on"}));
}

TEST_F(ToggleRow, AllowSwitchOffLetsAllBeOff) {
    group->allowSwitchOff = true;
    toggles[0]->setIsOn(false);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(group->anyTogglesOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"T0 off"}));
}

// Listeners hear about changes, not about calls.
TEST_F(ToggleRow, SettingTheSameValueIsQuiet) {
    toggles[0]->setIsOn(true);
    toggles[1]->setIsOn(false);
    EXPECT_TRUE(changes.empty());
}

// Switching off is allowed for a moment to get a row with none on. The toggles then move to a new
// group, whose start in the next frame turns on the first.
TEST_F(ToggleRow, GroupWithNoneOnTurnsTheFirstOnAtStart) {
    // Built with none on (as a scene may be): the group's start puts one on.
    group->allowSwitchOff = true;
    toggles[0]->setIsOn(false);
    group->allowSwitchOff = false;
    // Drops the "T0 off" from the setup, so only what the new group does is compared.
    changes.clear();
    Object* other = world.createObject("Other", canvas);
    auto* fresh = other->addComponent<ToggleGroup>();
    for (Toggle* t : toggles) {
        t->setGroup(fresh);
    }
    frame();
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(changes, (std::vector<std::string>{"T0 on"}));
}

TEST_F(ToggleRow, ToggleEnabledOnTakesOverTheGroup) {
    toggles[2]->object().setActive(false);
    toggles[2]->setIsOn(true);  // inactive: no group rule yet
    EXPECT_EQ(states(), (std::vector<bool>{true, false, true}));
    // On becoming active the toggle joins in while already on. It wins over T0, which was on
    // before.
    toggles[2]->object().setActive(true);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(group->activeToggles(), (std::vector<Toggle*>{toggles[2]}));
}

TEST_F(UiFixture, ToggleWithoutGroupFlipsAndShowsItsMark) {
    Object* box = image("Box", {0, 0}, {100, 100});
    Object* mark = image("Mark", {0, 0}, {60, 60}, box);
    auto* t = box->addComponent<Toggle>();
    // The mark's image is enabled and disabled along with the toggle's value.
    t->graphic = mark->getComponent<Image>();
    std::vector<bool> seen;
    t->onValueChanged.addListener([&](const Value& v) { seen.push_back(std::get<bool>(v)); });
    tap({640, 360});
    // The mark now shows and lies over the box's centre, so this tap has to pass from the mark up
    // to its parent.
    tap({640, 360});
    tap({640, 360});
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(mark->getComponent<Image>()->enabled());
    t->setIsOn(false);
    EXPECT_FALSE(mark->getComponent<Image>()->enabled());
}

}  // namespace
