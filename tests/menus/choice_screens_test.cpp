/*
 * Tests the menu screens on which one toggle of several is chosen, and the look a level takes from
 * the stored result. A screen reads the store into its toggles when it is shown, and only its
 * Select method writes the choice back, so a press alone is lost at the next visit. The weather
 * screen writes two keys, and one of them, "Mode", is what SetTextures reads in the Look tests.
 * Worlds are built inside a load callback, and stepped afterwards so that the components act on
 * their fields.
 */
#include "menu_fixture.h"
#include "menus/environment_selection.h"
#include "menus/mode_selection.h"
#include "menus/set_textures.h"
#include "menus/weather_selection.h"
#include "platform/render/render_system.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"

namespace {

using platform::Ref;
using platform::Toggle;

// One screen of exclusive toggles, hidden at load as the menu's screens are.
class ChoiceScreens : public menustest::MenuWorld {
protected:
    // Fills toggles in creation order and empties it first, since the old pointers belong to
    // toggles built earlier. The caller links them to the screen's own fields within the same load
    // callback, before the screen is first shown.
    template <class Screen>
    Screen* build(platform::World& w, int toggleCount) {
        platform::Object* screen = hidden(w, "Screen");
        auto* s = screen->addComponent<Screen>();
        auto* group = screen->addComponent<platform::ToggleGroup>();
        toggles.clear();
        for (int i = 0; i < toggleCount; ++i) {
            auto* t = w.createObjectWith<Toggle>("Toggle" + std::to_string(i), screen);
            t->setGroup(group);
            toggles.push_back(t);
        }
        return s;
    }
    std::vector<bool> on() const {
        std::vector<bool> out;
        for (auto* t : toggles) {
            out.push_back(t->isOn());
        }
        return out;
    }
    // Hides and shows the screen again, as a visit does.
    void revisit(platform::Behaviour& screen) {
        // The screen restores its choice when it comes on, so one already showing has to go off
        // first; activating it again would otherwise change nothing.
        screen.object().setActive(false);
        screen.object().setActive(true);
        step();
    }

    std::vector<Toggle*> toggles;
};

TEST_F(ChoiceScreens, ModeShowsTheStoredModeAndTheBestScoresWithoutStoring) {
    menus::ModeSelection* mode = nullptr;
    std::vector<platform::Label*> scores;
    load([&](platform::World& w) {
        mode = build<menus::ModeSelection>(w, 4);
        mode->oneWayToggle = toggles[0];
        mode->twoWayToggle = toggles[1];
        mode->timeAttackToggle = toggles[2];
        mode->speedBombToggle = toggles[3];
        // scores follows the order of this list: 0 is one way, 1 two way, 2 time attack and 3
        // speed bomb.
        for (auto* field :
             {&mode->oneWayScore, &mode->twoWayScore, &mode->timeAttackScore, &mode->speedBombScore}) {
            scores.push_back(w.createObjectWith<platform::Label>("Score", &mode->object()));
            *field = scores.back();
            // A text the screen is not expected to write, so a label it leaves untouched fails the
            // checks below.
            scores.back()->text = "?";
        }
    });
    revisit(*mode);
    EXPECT_EQ(on(), (std::vector<bool>{true, false, false, false})) << "mode 1 on a first visit";
    EXPECT_EQ(scores[2]->text, "0") << "time attack's score, none yet";
    for (auto* s : {scores[0], scores[1], scores[3]}) {
        EXPECT_EQ(s->text, "Coming soon") << "the modes without rules have no best score";
    }
    EXPECT_TRUE(stored().empty()) << "a visit stores nothing";

    platform::prefs(world).setInt("bestScoreTimeAttack", 1250);
    platform::prefs(world).setInt("bestScoreOneWay", 40);
    toggles[2]->Press();
    mode->SelectMode();
    // The stored mode counts from 1, so the third toggle, at index 2, is stored as 3.
    EXPECT_EQ(platform::prefs(world).getInt("SelectedModeIndex"), 3);
    toggles[0]->Press();
    revisit(*mode);
    EXPECT_EQ(on(), (std::vector<bool>{false, false, true, false})) << "the stored mode, not the last click";
    EXPECT_EQ(scores[2]->text, "1250");
    EXPECT_EQ(scores[0]->text, "Coming soon") << "a stored score of a mode without rules is not shown";

    // 9 matches none of the four modes. The third toggle is still on from the last visit, so the
    // screen leaves the toggles alone here instead of falling back to mode 1, while modeIndex
    // takes the number as it is.
    platform::prefs(world).setInt("SelectedModeIndex", 9);
    revisit(*mode);
    EXPECT_EQ(on(), (std::vector<bool>{false, false, true, false})) << "an unknown mode turns none on";
    EXPECT_EQ(mode->modeIndex, 9);
}

TEST_F(ChoiceScreens, EnvironmentAndWeatherRestoreTheirStoredChoiceByExactName) {
    menus::EnvironmentSelection* env = nullptr;
    load([&](platform::World& w) {
        env = build<menus::EnvironmentSelection>(w, 4);
        env->desertToggle = toggles[0];
        env->cityToggle = toggles[1];
        env->villageToggle = toggles[2];
        env->forestToggle = toggles[3];
    });
    revisit(*env);
    EXPECT_EQ(on(), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(logged("Set UI"));
    toggles[2]->Press();
    env->SelectEnvironment();
    // The village toggle is stored under the name "Rural", so the stored name cannot be derived
    // from the field's name.
    EXPECT_EQ(platform::prefs(world).getString("EnvironmentMode"), "Rural");
    toggles[0]->Press();
    revisit(*env);
    EXPECT_EQ(on(), (std::vector<bool>{false, false, true, false}));
    // Differs from the stored name in one capital letter. The village toggle was already on, so
    // this shows that an unknown name changes nothing, whereas a missing one selects the desert
    // toggle.
    platform::prefs(world).setString("EnvironmentMode", "rural");
    revisit(*env);
    EXPECT_EQ(on(), (std::vector<bool>{false, false, true, false})) << "\"rural\" is none of the four";
}

TEST_F(ChoiceScreens, WeatherStoresItsChoiceAndTheLookOfTheLevel) {
    menus::WeatherSelection* weather = nullptr;
    load([&](platform::World& w) {
        weather = build<menus::WeatherSelection>(w, 3);
        weather->dayToggle = toggles[0];
        weather->nightToggle = toggles[1];
        weather->rainToggle = toggles[2];
    });
    revisit(*weather);
    EXPECT_EQ(on(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(stored().empty());
    // Rain has no look of its own: it is stored as the weather "Rain" with the look "Day". The day
    // toggle is on from the first visit, so it is pressed last, when rain is on and the press is a
    // real change.
    struct Case {
        int toggle;
        const char* weather;
        const char* look;
    } cases[] = {{1, "Night", "Night"}, {2, "Rain", "Day"}, {0, "Day", "Day"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weather);
        toggles[c.toggle]->Press();
        weather->SelectWeather();
        EXPECT_EQ(stored(), (std::vector<std::string>{std::string("Mode=") + c.look,
                                                      std::string("WeatherMode=") + c.weather}));
        revisit(*weather);
        std::vector<bool> expected(3, false);
        expected[c.toggle] = true;
        EXPECT_EQ(on(), expected);
    }
}

TEST_F(ChoiceScreens, SelectStoresNothingWhenNoToggleIsOn) {
    menus::WeatherSelection* weather = nullptr;
    load([&](platform::World& w) {
        weather = build<menus::WeatherSelection>(w, 3);
        weather->dayToggle = toggles[0];
        weather->nightToggle = toggles[1];
        weather->rainToggle = toggles[2];
        // Lets a press on the toggle that is on turn it off, which the group would otherwise not
        // allow.
        weather->object().getComponent<platform::ToggleGroup>()->allowSwitchOff = true;
    });
    revisit(*weather);
    // The first visit turned day on, so this press turns it off and leaves no toggle on.
    toggles[0]->Press();
    ASSERT_EQ(on(), (std::vector<bool>{false, false, false}));
    weather->SelectWeather();
    EXPECT_TRUE(stored().empty());
}

// A level with two materials, a day and a night texture for each, two skies and two lights.
// Positions in the lists carry meaning: a texture goes to the material at the same index, and the
// day sky comes before the night sky. Each texture and material is a separate object, so comparing
// pointers tells which one was applied.
class Look : public menustest::MenuWorld {
protected:
    static std::shared_ptr<platform::Texture> texture() { return std::make_shared<platform::Texture>(); }

    menus::SetTextures* loadLook() {
        menus::SetTextures* look = nullptr;
        load([&](platform::World& w) {
            look = w.createObjectWith<menus::SetTextures>("Environment");
            look->environmentMaterials = {road, grass};
            look->dayTextures = {dayRoad, dayGrass};
            look->nightTextures = {nightRoad, nightGrass};
            look->skyBoxes = {daySky, nightSky};
            look->dayLight = w.createObject("Sun");
            look->nightLight = hidden(w, "Moon");
        });
        // Set before the step, so the component meets this sky when it first acts; finding it
        // afterwards means that the sky was left alone.
        world.system<platform::RenderSystem>().settings.sky = builtSky;
        step();
        return look;
    }
    std::shared_ptr<platform::Material> sky() { return world.system<platform::RenderSystem>().settings.sky; }

    std::shared_ptr<platform::Material> road = std::make_shared<platform::Material>();
    std::shared_ptr<platform::Material> grass = std::make_shared<platform::Material>();
    // Stands for the state before the component acts, so a material that still has it was not
    // touched.
    std::shared_ptr<platform::Texture> builtTexture = texture();
    std::shared_ptr<platform::Texture> dayRoad = texture(), dayGrass = texture();
    std::shared_ptr<platform::Texture> nightRoad = texture(), nightGrass = texture();
    std::shared_ptr<platform::Material> daySky = std::make_shared<platform::Material>();
    std::shared_ptr<platform::Material> nightSky = std::make_shared<platform::Material>();
    std::shared_ptr<platform::Material> builtSky = std::make_shared<platform::Material>();
};

TEST_F(Look, TheStoredModeSetsSkyTexturesAndRigs) {
    struct Case {
        const char* mode;  // nullptr: not stored
        const char* expect;
    } cases[] = {{nullptr, "day"}, {"Night", "night"}, {"Day", "day"}, {"night", "built"}, {"Dusk", "built"}};
    // The names must match exactly: "night" and "Dusk" leave the sky and textures as built, while
    // a store without the key counts as day.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode ? c.mode : "(none)");
        platform::setPrefs(world, nullptr);
        if (c.mode) {
            platform::prefs(world).setString("Mode", c.mode);
        }
        // The materials belong to the fixture and outlive each loaded world, so the textures
        // applied in the case before have to be undone here.
        road->mainTexture = builtTexture;
        grass->mainTexture = builtTexture;
        menus::SetTextures* look = loadLook();
        std::string e = c.expect;
        auto wantSky = e == "day" ? daySky : e == "night" ? nightSky : builtSky;
        auto wantRoad = e == "day" ? dayRoad : e == "night" ? nightRoad : builtTexture;
        auto wantGrass = e == "day" ? dayGrass : e == "night" ? nightGrass : builtTexture;
        EXPECT_EQ(sky(), wantSky);
        EXPECT_EQ(road->mainTexture, wantRoad);
        EXPECT_EQ(grass->mainTexture, wantGrass);
        // As built the sun is on and the moon is off, the same as by day, so only the night case
        // swaps them.
        EXPECT_EQ(look->dayLight->activeSelf(), e != "night");
        EXPECT_EQ(look->nightLight->activeSelf(), e == "night");
    }
}

TEST_F(Look, FewerTexturesThanMaterialsKeepTheRestAndSaySo) {
    platform::prefs(world).setString("Mode", "Night");
    grass->mainTexture = builtTexture;
    load([&](platform::World& w) {
        auto* look = w.createObjectWith<menus::SetTextures>("Environment");
        look->environmentMaterials = {road, grass};
        // One texture for two materials: the road at index 0 gets it, and the grass at index 1 has
        // no partner and must keep its own. The component may not read past the end of the shorter
        // list.
        look->nightTextures = {nightRoad};
        // Only the first position, the day sky, is filled. A stored night must not fall back to
        // it.
        look->skyBoxes = {daySky};
    });
    step();
    EXPECT_EQ(road->mainTexture, nightRoad);
    EXPECT_EQ(grass->mainTexture, builtTexture);
    EXPECT_NE(sky(), daySky) << "no night sky is listed";
}

}  // namespace
