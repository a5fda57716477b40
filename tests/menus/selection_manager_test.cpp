/*
 * Checks which of six menu screens is active after start-up and after each Show call on a
 * SelectionManager, and when the game-play level gets loaded. Each test passes build to the
 * fixture's load and steps a frame before looking at the result. The screens are then compared,
 * through shown, with six flags in the order in which build made them. build appends to a list
 * kept by the test object, so a test that loads more than once has to clear that list first.
 */
#include "menus/selection_manager.h"

#include <functional>

#include "menu_fixture.h"

namespace {

using menus::SelectionManager;

class SelectionScreens : public menustest::MenuWorld {
protected:
    // The six screens, all hidden at load, and the loading overlay.
    void build(platform::World& w) {
        manager = w.createObjectWith<SelectionManager>("MenuManager");
        for (const char* name : {"Main", "Garage", "Levels", "Modes", "Weather", "Environment"}) {
            screens.push_back(hidden(w, name));
        }
        manager->mainMenu = screens[0];
        manager->vehicleSelection = screens[1];
        manager->levelSelection = screens[2];
        manager->modeSelection = screens[3];
        manager->weatherSelection = screens[4];
        manager->environmentSelection = screens[5];
        manager->loading = hidden(w, "Loading");
    }
    // Index 0 is Main, 1 Garage, 2 Levels, 3 Modes, 4 Weather and 5 Environment. Reordering the
    // names in build would silently change what each expected list means.
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (auto* s : screens) {
            out.push_back(s->activeSelf());
        }
        return out;
    }

    SelectionManager* manager = nullptr;
    std::vector<platform::Object*> screens;
};

TEST_F(SelectionScreens, OpensTheLevelListOnlyForTheExactState) {
    // The match is on the whole text: other letter case or a trailing space falls back to the main
    // menu, as does having nothing stored.
    struct Case {
        const char* state;
        bool stored;
        bool levelList;
    } cases[] = {{"", false, false},
                 {"LevelSelection", true, true},
                 {"levelselection", true, false},
                 {"LEVELSELECTION", true, false},
                 {"LevelSelection ", true, false},
                 {"MainMenu", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        platform::setPrefs(world, nullptr);
        if (c.stored) {
            platform::prefs(world).setString("State", c.state);
        }
        // Without this the second case would hold twelve pointers, six of them from the load
        // before.
        screens.clear();
        load([this](platform::World& w) { build(w); });
        step();
        // Exactly one flag is true in every case: Main whenever the level list is not wanted.
        std::vector<bool> expected = {!c.levelList, false, c.levelList, false, false, false};
        EXPECT_EQ(shown(), expected);
    }
}

TEST_F(SelectionScreens, StartUpShowsTheBannerAndAsksForAnInterstitial) {
    load([this](platform::World& w) { build(w); });
    step();
    stepFor(1);
    ASSERT_EQ(runtime().visibleBanners().size(), 1u) << "the first network's banner one";
    EXPECT_NE(runtime().adOnScreen(), nullptr) << "the interstitial loaded at start-up is shown";
}

TEST_F(SelectionScreens, EachShowLeavesExactlyItsOwnScreenOrNone) {
    load([this](platform::World& w) { build(w); });
    step();
    SelectionManager& m = *manager;
    std::function<void()> shows[] = {
        [&] { m.ShowMainMenu(); },         [&] { m.ShowVehicleSelection(); },
        [&] { m.ShowLevelSelection(); },   [&] { m.ShowModeSelection(); },
        [&] { m.ShowWeatherSelection(); }, [&] { m.ShowEnvironmentSelection(); }};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        shows[i]();
        std::vector<bool> expected(6, false);
        expected[i] = true;
        EXPECT_EQ(shown(), expected);
    }
    manager->modeSelection = nullptr;
    manager->ShowModeSelection();
    EXPECT_EQ(shown(), std::vector<bool>(6, false)) << "an empty screen reference hides every screen";
    EXPECT_FALSE(manager->loading->activeSelf());
}

TEST_F(SelectionScreens, ShowGamePlayHidesTheBannerShowsTheOverlayAndLoadsTheLevel) {
    load([this](platform::World& w) { build(w); });
    step();
    stepFor(1);
    // The start-up interstitial has to go first, or the last check of this test could be met by
    // that one.
    platform::closeAd();
    stepFor(1);
    ASSERT_EQ(runtime().visibleBanners().size(), 1u);
    manager->ShowGamePlay();
    EXPECT_TRUE(runtime().visibleBanners().empty());
    EXPECT_TRUE(manager->loading->activeSelf());
    EXPECT_EQ(gamePlayLoads, 0) << "the load happens at the end of the frame";
    step();
    EXPECT_EQ(gamePlayLoads, 1);
    stepFor(0.5f);
    EXPECT_NE(runtime().adOnScreen(), nullptr) << "the interstitial reloaded after the close is shown";
}

TEST_F(SelectionScreens, FreeRideSkipsTheLevelListAndCareerKeepsIt) {
    load([this](platform::World& w) { build(w); });
    step();
    manager->SelectFreeMode();
    EXPECT_EQ(platform::prefs(world).getString("PlayMode"), "FreeMode");
    manager->ShowLevelSelection();
    step();
    EXPECT_EQ(gamePlayLoads, 1);

    // The free ride above left the load count at 1, so finding 1 again at the end means that
    // career mode loaded nothing and stayed on the level list.
    load([this](platform::World& w) {
        screens.clear();
        build(w);
    });
    step();
    manager->SelectCareerMode();
    // The stored text is CarrierMode, which differs from the method's name, so code that compares
    // PlayMode must use this spelling.
    EXPECT_EQ(platform::prefs(world).getString("PlayMode"), "CarrierMode");
    manager->ShowLevelSelection();
    step();
    EXPECT_EQ(gamePlayLoads, 1);
    EXPECT_TRUE(screens[2]->activeSelf());
}

}  // namespace
