/*
 * Compares the quality levels compiled into the engine with those loaded from the shipped project
 * file, field by field and in order. A change to either side alone makes the test fail, so both
 * have to be edited together.
 */
#include <gtest/gtest.h>

#include "platform/render/quality_settings.h"
#include "platform/scene/project_settings.h"

namespace {

// The table a run without a project file gets is the one the game ships in assets/project.json:
// the same names, in order, with the same choices.
TEST(QualityTable, TheBuiltInTableIsTheShippedProjectsTable) {
    platform::scene::ProjectSettings project;
    platform::scene::SceneError error;
    // Fatal, because without a loaded project there is nothing to compare.
    ASSERT_TRUE(platform::scene::loadProjectSettings(NY_ASSETS, project, error)) << error.text();
    const auto builtIn = platform::QualitySettings::defaultLevels();
    // The loop indexes both lists by the built-in size, so a shorter project list would be read
    // past its end.
    ASSERT_EQ(project.qualityLevels.size(), builtIn.size());
    for (size_t i = 0; i < builtIn.size(); ++i) {
        const platform::QualitySettings::Level& file = project.qualityLevels[i];
        const platform::QualitySettings::Level& table = builtIn[i];
        // Labels failures with the level's name from the project file.
        SCOPED_TRACE(file.name);
        EXPECT_EQ(table.name, file.name);
        EXPECT_EQ(table.shadows, file.shadows);
        EXPECT_EQ(table.antiAliasing, file.antiAliasing);
        EXPECT_FLOAT_EQ(table.resolutionScale, file.resolutionScale);
        EXPECT_FLOAT_EQ(table.drawDistance, file.drawDistance);
        EXPECT_EQ(table.edgeSmoothing, file.edgeSmoothing);
        EXPECT_EQ(table.plainShading, file.plainShading);
        EXPECT_EQ(table.shadowMapSize, file.shadowMapSize);
        EXPECT_FLOAT_EQ(table.shadowRadius, file.shadowRadius);
        EXPECT_EQ(table.smoothShadows, file.smoothShadows);
        EXPECT_EQ(table.blendedMipmaps, file.blendedMipmaps);
    }
}

}  // namespace
