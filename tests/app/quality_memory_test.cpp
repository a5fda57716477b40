/*
 * Checks how the engine's quality level and the stored preference follow each other. Each case
 * starts with a fresh world, optionally seeds the stored level, calls rememberQualityLevel, and
 * then switches level to see the store follow.
 */
#include "app/quality_memory.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/world.h"
#include "platform/render/quality_settings.h"
#include "platform/store/prefs.h"

namespace {

TEST(QualityMemory, ARunStartsAtTheStoredLevelAndStoresEverySwitch) {
    struct Case {
        const char* name;
        bool stored;
        int value;
        int startsAt;
    };
    // Values outside the table are clamped to its ends: 9 starts at 3 and -4 at 0. With nothing
    // stored, the start is 1.
    const std::vector<Case> cases{
        {"first launch", false, 0, 1},  {"low", true, 0, 0},
        {"high", true, 2, 2},           {"above high", true, 3, 3},
        {"past the table", true, 9, 3}, {"negative", true, -4, 0},
    };
    platform::QualitySettings::setLevels({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::QualitySettings::setLevel(2);  // where the last run left the engine
        platform::World world;
        if (c.stored) {
            platform::prefs(world).setInt(platform::QualitySettings::kStoredKey, c.value);
        }
        app::rememberQualityLevel(world);
        EXPECT_EQ(platform::QualitySettings::level(), c.startsAt);
        EXPECT_EQ(platform::prefs(world).has(platform::QualitySettings::kStoredKey), c.stored)
            << "starting stores nothing";
        // Picks a level other than the current one, so the switch is a real change.
        platform::QualitySettings::setLevel(c.startsAt == 0 ? 2 : 0);
        EXPECT_EQ(platform::prefs(world).getInt(platform::QualitySettings::kStoredKey, -1),
                  c.startsAt == 0 ? 2 : 0);
        EXPECT_FALSE(platform::prefs(world).has("QualityLevel"))
            << "the game's own choice is a key of its own";
        // Drops the handler before this case's world goes away, so the next case's setLevel cannot
        // call it.
        platform::QualitySettings::onSwitch({});
    }
}

}  // namespace
