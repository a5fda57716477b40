/*
 * Reads project files into a settings struct, then checks the values, the error's place on refusal
 * and the effect on a world. Loading and applying are separate steps: a load fills only the
 * struct, and the world's clock changes once the settings are applied to it.
 */
#include "platform/scene/project_settings.h"

#include <gtest/gtest.h>

#include "scene_test_util.h"

namespace {

using namespace scenetest;
using platform::scene::ProjectSettings;

// The second level leaves out shadows and plainShading and the first leaves out edgeSmoothing, so
// the checks also pin the defaults: shadows on, the other two off.
TEST(ProjectSettings, ReadsTheProjectFileAndAppliesTheFixedStep) {
    TempAssets assets;
    assets.write("project.json", R"({"fixedStep": 0.02, "referenceResolution": [1280, 720],
        "qualityLevels": [{"name": "Low", "shadows": false, "antiAliasing": 0, "resolutionScale": 0.5, "drawDistance": 150,
                           "plainShading": true},
                          {"name": "High", "antiAliasing": 4, "edgeSmoothing": true}]})");
    ProjectSettings settings;
    platform::scene::SceneError error;
    ASSERT_TRUE(platform::scene::loadProjectSettings(assets.dir(), settings, error)) << error.text();
    ASSERT_EQ(settings.qualityLevels.size(), 2u);
    EXPECT_EQ(settings.qualityLevels[0].name, "Low");
    EXPECT_FALSE(settings.qualityLevels[0].shadows);
    EXPECT_FLOAT_EQ(settings.qualityLevels[0].drawDistance, 150);
    EXPECT_TRUE(settings.qualityLevels[1].shadows);
    EXPECT_FALSE(settings.qualityLevels[0].edgeSmoothing);
    EXPECT_TRUE(settings.qualityLevels[1].edgeSmoothing);
    EXPECT_TRUE(settings.qualityLevels[0].plainShading);
    EXPECT_FALSE(settings.qualityLevels[1].plainShading);
    EXPECT_EQ(settings.referenceResolution, (platform::Vec2{1280, 720}));

    SceneWorld w;
    platform::scene::applyProjectSettings(w.world, settings);
    EXPECT_FLOAT_EQ(w.world.time().fixedDeltaTime, 0.02f);
    // The applied settings are read back through the world, which shows that it keeps them for
    // later use.
    EXPECT_EQ(platform::scene::projectSettings(w.world).qualityLevels[1].antiAliasing, 4);
}

// A zero step, a wrong type inside a list and a misspelt key are all errors; an unknown key is not
// skipped.
TEST(ProjectSettings, RefusesBadFilesWithThePlace) {
    struct Case {
        const char* text;
        const char* pointer;
    };
    for (const Case& c : {Case{R"({"fixedStep": 0})", "/fixedStep"},
                          Case{R"({"qualityLevels": [{"name": 3}]})", "/qualityLevels/0/name"},
                          Case{R"({"fixedStepp": 1})", "/fixedStepp"}}) {
        SCOPED_TRACE(c.text);
        TempAssets assets;
        assets.write("project.json", c.text);
        ProjectSettings settings;
        // Seeded with a value that no case contains, so a refused load that wrote any step would
        // show.
        settings.fixedStep = 0.5f;
        platform::scene::SceneError error;
        EXPECT_FALSE(platform::scene::loadProjectSettings(assets.dir(), settings, error));
        EXPECT_EQ(error.file, "project.json");
        EXPECT_EQ(error.pointer, c.pointer);
        EXPECT_FLOAT_EQ(settings.fixedStep, 0.5f);
    }
}

TEST(ProjectSettings, TheGameProjectFileIsValid) {
    ProjectSettings settings;
    platform::scene::SceneError error;
    ASSERT_TRUE(platform::scene::loadProjectSettings(NY_ASSETS, settings, error)) << error.text();
    EXPECT_GE(settings.qualityLevels.size(), 4u);
}

}  // namespace
