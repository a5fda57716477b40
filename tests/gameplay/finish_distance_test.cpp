#include "gameplay/finish_distance.h"

#include "gameplay/driving_line.h"
#include "gameplay_fixture.h"

using namespace platform;
using nytest::GameplayScene;

namespace {

using FinishDistanceScene = GameplayScene;

// A finish-line level counts the metres down along its driving line (straight across without one);
// a level of checkpoints shows no finish panel.
TEST_F(FinishDistanceScene, TheHudCountsTheMetresToTheFinishOnlyOnFinishLevels) {
    struct Case {
        const char* name;
        bool finish;
        bool line;
        const char* atStart;
        const char* later;
    } cases[] = {
        {"a finish, no driving line", true, false, "100 m", "80 m"},
        // Along the line, not the 73 m straight across the bend.
        {"a finish beyond a bend of the driving line", true, true, "100 m", "80 m"},
        {"checkpoints only", false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameplay::FinishDistance* shown = nullptr;
        load([&](gameplay::GameManager& g) {
            Object* level = g.Levels[0].get();
            if (c.finish) {
                Object* finish = world.createObject("Finish", level);
                // Beyond a bend: 40 m ahead of the spawn point, then 60 m to the side.
                finish->setPosition(c.line ? Vec3{65, 1, 47} : Vec3{5, 1, 107});
                finish->addComponent<objectives::FinishLine>();
            }
            if (c.line) {
                auto* line = level->addComponent<gameplay::DrivingLine>();
                for (Vec3 p : {Vec3{5, 1, 7}, Vec3{5, 1, 47}, Vec3{85, 1, 47}}) {
                    line->points.push_back({p, 0, false});
                }
            }
            Object* panel = world.createObject("Finish Panel", hud);
            panel->setActive(false);
            shown = hud->addComponent<gameplay::FinishDistance>();
            shown->panel = panel;
            shown->text = world.createObject("Finish", panel)->addComponent<Label>();
        });
        step();
        EXPECT_EQ(shown->panel->activeSelf(), c.finish);
        if (!c.finish) {
            continue;
        }
        EXPECT_EQ(shown->text->text, c.atStart);
        gm->vehicle->setPosition({5, 1, 27});
        step();
        EXPECT_EQ(shown->text->text, c.later);
    }
}

}  // namespace
