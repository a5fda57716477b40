/*
 * Checks scale tweens by stepping a World in chosen frame sizes: delays, easing, time scale,
 * completion callbacks, cancelling, and the loss of the tweened object. Tween::scale returns a
 * handle on which the options are chained before the first step. Stepping the world moves the
 * tweens, and AnimSystem's tweenCount shows whether finished ones have been dropped.
 */
#include "platform/anim/tween.h"

#include <gtest/gtest.h>

#include "platform/anim/anim_system.h"
#include "platform/core/world.h"

using namespace platform;

namespace {

class TweenTest : public ::testing::Test {
protected:
    Object* star(const char* name) {
        Object* o = world.createObject(name);
        // Growing from 0 to 1 makes the scale equal to the eased progress, so tests can compare it
        // directly.
        o->setLocalScale({0, 0, 0});
        return o;
    }
    World world;
};

TEST_F(TweenTest, StaggeredStarsGrowOnScheduleInSteps) {
    // Three stars of 0.3 s each, starting 0.3, 0.6 and 0.9 s after the call, stepped in 0.3 s frames.
    Object* stars[] = {star("Star1"), star("Star2"), star("Star3")};
    std::vector<std::string> done;
    for (int i = 0; i < 3; ++i) {
        // The callback runs long after this turn of the loop has ended, so it captures its own
        // copy of the name.
        std::string name = stars[i]->name();
        Tween::scale(*stars[i], {1, 1, 1}, 0.3f)
            .delay(0.3f * static_cast<float>(i + 1))
            .onComplete([&done, name] { done.push_back(name); });
    }
    // Row n is the state after n + 1 frames. Star 3 waits 0.9 s and needs 0.3 s to grow, so it is
    // full in the fourth row. The fifth row checks that nothing moves afterwards.
    float expected[][3] = {
        {0, 0, 0},  // 0.3 s: star 1 starts from where it is
        {1, 0, 0},  // 0.6 s: star 1 full size, star 2 starts
        {1, 1, 0}, {1, 1, 1}, {1, 1, 1},
    };
    for (int frame = 0; frame < 5; ++frame) {
        world.step(0.3f);
        SCOPED_TRACE("at " + std::to_string(world.time().time) + " s");
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(stars[i]->localScale().x, expected[frame][i], 1e-5f) << stars[i]->name();
        }
    }
    EXPECT_EQ(done, (std::vector<std::string>{"Star1", "Star2", "Star3"}));
    EXPECT_EQ(world.system<AnimSystem>().tweenCount(), 0);
}

TEST_F(TweenTest, EasesSmoothlyBetweenTheStartScaleAndTheTarget) {
    Object* bar = world.createObject("Bar");
    bar->setLocalScale({0.2f, 1, 1});
    Tween::scale(*bar, {1, 1, 1}, 1.0f);
    world.step(0.25f);
    world.step(0.25f);
    // The default ease-out is past halfway at half time, and never overshoots.
    float x = bar->localScale().x;
    // Halfway from 0.2 to 1 is 0.6, so a larger value at half time shows the ease-out at work.
    EXPECT_GT(x, 0.6f);
    EXPECT_LT(x, 1.0f);
    EXPECT_NEAR(x, 0.2f + 0.8f * applyEase(Tween::kDefaultEase, 0.5f), 1e-5f);
    // OutBack goes beyond the target on its way, yet like the others it must start at 0 and end at
    // 1.
    for (Ease e :
         {Ease::Linear, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic, Ease::InOutCubic, Ease::OutBack}) {
        EXPECT_FLOAT_EQ(applyEase(e, 0), 0);
        EXPECT_NEAR(applyEase(e, 1), 1, 1e-6f);
    }
}

TEST_F(TweenTest, StandsStillAtTimeScaleZeroUnlessUnscaled) {
    Object* game = star("Game");
    Object* menu = star("Menu");
    Tween::scale(*game, {1, 1, 1}, 0.4f).ease(Ease::Linear);
    Tween::scale(*menu, {1, 1, 1}, 0.4f).ease(Ease::Linear).unscaled();
    world.time().timeScale = 0;
    for (int i = 0; i < 10; ++i) {
        world.step(0.1f);
    }
    EXPECT_EQ(game->localScale().x, 0);
    EXPECT_NEAR(menu->localScale().x, 1, 1e-6f);
    EXPECT_TRUE(Tween::isTweening(*game));
    world.time().timeScale = 1;
    // Half of the 0.4 s is enough for 0.5 only if none of the second spent at time scale zero was
    // counted.
    world.step(0.2f);
    EXPECT_NEAR(game->localScale().x, 0.5f, 1e-5f);
}

TEST_F(TweenTest, ADestroyedObjectsTweensStopWithoutCompleting) {
    Object* gone = star("Gone");
    Object* kept = star("Kept");
    int completions = 0;
    Tween a = Tween::scale(*gone, {1, 1, 1}, 0.5f).onComplete([&] { ++completions; });
    Tween::scale(*gone, {2, 2, 2}, 0.5f).delay(0.2f).onComplete([&] { ++completions; });
    Tween::scale(*kept, {1, 1, 1}, 0.5f).onComplete([&] { ++completions; });
    world.step(0.1f);
    world.destroy(gone);
    // Checked before the next step: the handle reports the tween as ended as soon as destroy
    // returns.
    EXPECT_FALSE(a.running());
    for (int i = 0; i < 10; ++i) {
        world.step(0.1f);
    }
    // The steps run well past 0.5 s and past the delayed tween's 0.7 s, so the single completion
    // can only be Kept's.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(world.system<AnimSystem>().tweenCount(), 0);
}

TEST_F(TweenTest, SeveralTweensRunOnOneObjectAndCancelTogether) {
    Object* o = star("Both");
    Tween::scale(*o, {1, 1, 1}, 1.0f);
    // A second tween on the same object does not replace the first; both count until each
    // finishes.
    Tween::scale(*o, {0.5f, 0.5f, 0.5f}, 0.2f).ease(Ease::Linear);
    EXPECT_EQ(world.system<AnimSystem>().tweenCount(*o), 2);
    world.step(0.2f);
    world.step(0.2f);
    EXPECT_EQ(world.system<AnimSystem>().tweenCount(*o), 1);  // the short one finished
    Tween::cancelAll(*o);
    Vec3 held = o->localScale();
    world.step(0.5f);
    // Exact equality is right here, since after the cancel nothing should write the scale at all.
    EXPECT_EQ(o->localScale(), held);
    EXPECT_FALSE(Tween::isTweening(*o));
}

}  // namespace
