#include "progress/progress.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "progress/keys.h"

namespace {

using progress::Progress;

// What a stored play mode and scheme read as: the names the game writes, nothing stored, and a
// name the game never writes (a hand edit), which is neither mode and no scheme.
TEST(Progress, StoredNamesReadAsTheGamesOwnChoices) {
    struct Case {
        std::optional<std::string> playMode;
        bool career;
        bool free;
    };
    for (const Case& c : {Case{std::nullopt, true, false}, Case{"CarrierMode", true, false},
                          Case{"FreeMode", false, true}, Case{"Free Roam", false, false}}) {
        SCOPED_TRACE(c.playMode.value_or("(nothing)"));
        platform::Prefs store;
        if (c.playMode) {
            store.setString(progress::kPlayMode, *c.playMode);
        }
        EXPECT_EQ(Progress(store).careerMode(), c.career);
        EXPECT_EQ(Progress(store).freeMode(), c.free);
    }
    struct Scheme {
        std::optional<std::string> stored;
        Progress::Controls reads;
    };
    for (const Scheme& c :
         {Scheme{std::nullopt, Progress::Controls::Unset}, Scheme{"", Progress::Controls::Unset},
          Scheme{"Steering", Progress::Controls::Steering}, Scheme{"Tilt", Progress::Controls::Tilt},
          Scheme{"Buttons", Progress::Controls::Buttons}, Scheme{"tilt", Progress::Controls::Other}}) {
        SCOPED_TRACE(c.stored.value_or("(nothing)"));
        platform::Prefs store;
        if (c.stored) {
            store.setString(progress::kControls, *c.stored);
        }
        EXPECT_EQ(Progress(store).controls(), c.reads);
    }
}

// Saved stores hold these exact strings and numbers: a choice writes them, and reads back as itself.
TEST(Progress, AChoiceIsStoredAsTheNamesEarlierRunsWrote) {
    platform::Prefs store;
    Progress p(store);
    struct Case {
        Progress::Controls scheme;
        const char* name;
        int32_t type;
    };
    for (const Case& c :
         {Case{Progress::Controls::Buttons, "Buttons", 0}, Case{Progress::Controls::Tilt, "Tilt", 1},
          Case{Progress::Controls::Steering, "Steering", 2}}) {
        ASSERT_TRUE(p.setControls(c.scheme));
        EXPECT_EQ(store.getString(progress::kControls), c.name);
        EXPECT_EQ(store.getInt(progress::kControllerType, -1), c.type);
        EXPECT_EQ(p.controls(), c.scheme);
    }
    p.setPlayMode(Progress::PlayMode::Free);
    EXPECT_EQ(store.getString(progress::kPlayMode), "FreeMode");
    p.setPlayMode(Progress::PlayMode::Career);
    EXPECT_EQ(store.getString(progress::kPlayMode), "CarrierMode");
    p.setLevel(7);
    p.setUnlockedLevels(9);
    p.setVehicle(3);
    EXPECT_EQ(store.getInt("Level"), 7);
    EXPECT_EQ(store.getInt("UnlockedLevels"), 9);
    EXPECT_EQ(store.getInt("Vehicle"), 3);
    EXPECT_EQ(Progress(store).level(1), 7);
    platform::Prefs empty;
    EXPECT_EQ(Progress(empty).level(0), 0) << "with nothing stored a reader gets what it names";
    EXPECT_EQ(Progress(empty).unlockedLevels(1), 1);
}

// A won run keeps the most stars and the fewest seconds of all the level's wins; only a run that
// beats one of them writes, and says so.
TEST(Progress, AWinKeepsTheLevelsBestStarsAndTime) {
    platform::Prefs store;
    Progress p(store);
    EXPECT_EQ(p.best(3).stars, 0);
    EXPECT_EQ(p.best(3).seconds, -1) << "never won";
    struct Run {
        int32_t stars;
        int32_t seconds;
        bool beaten;
        int32_t bestStars;
        int32_t bestSeconds;
    };
    for (const Run& r : {Run{2, 40, true, 2, 40}, Run{1, 50, false, 2, 40}, Run{2, 40, false, 2, 40},
                         Run{1, 35, true, 2, 35}, Run{3, 60, true, 3, 35}, Run{9, -4, true, 3, 0}}) {
        SCOPED_TRACE(testing::Message() << r.stars << " stars in " << r.seconds << " s");
        EXPECT_EQ(p.recordWin(3, r.stars, r.seconds), r.beaten);
        EXPECT_EQ(p.best(3).stars, r.bestStars);
        EXPECT_EQ(p.best(3).seconds, r.bestSeconds);
    }
    EXPECT_EQ(p.best(4).stars, 0) << "each level keeps its own";
    EXPECT_EQ(store.getInt("BestStars3"), 3);
    EXPECT_EQ(store.getInt("BestTime3"), 0);
}

}  // namespace
