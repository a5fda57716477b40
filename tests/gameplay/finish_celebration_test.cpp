/*
 * Loads the fixture's level, puts a celebration with banner, confetti and fanfare beside it, and
 * ends the level in several ways. Each case writes its outcome straight into the manager's clock
 * and flags and runs one frame, in which the manager ends the level and the celebration reacts. It
 * then runs on until banner and confetti are gone. Every case loads the scene anew through
 * start(), which refills the pointers used afterwards.
 */
#include "gameplay/finish_celebration.h"

#include "gameplay_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_synth.h"
#include "platform/ui/canvas_group.h"

using namespace platform;
using gameplay::FinishCelebration;
using nytest::GameplayScene;

namespace {

// The level scene of the fixture with the celebration beside its HUD, as "Game Play" has it.
class Celebration : public GameplayScene {
protected:
    void start(const char* mode) {
        prefs(world).setString("PlayMode", mode);
        load();
        Object* root = world.createObject("Finish Celebration");
        celebration = root->addComponent<FinishCelebration>();
        celebration->gameManager = gm;
        banner = world.createObject("Banner", root);
        banner->addComponent<CanvasGroup>();
        celebration->banner = banner;
        celebration->confetti = world.createObject("Confetti", root);
        fanfare = world.createObject("Fanfare", root)->addComponent<AudioSource>();
        // The fanfare must not start by itself, or isPlaying() would not show that the celebration
        // started it.
        fanfare->playOnAwake = false;
        fanfare->clip = std::make_shared<AudioClip>();
        synthesizeSound("fanfare", *fanfare->clip);
        celebration->fanfare = fanfare;
        step(2);
    }

    FinishCelebration* celebration = nullptr;
    Object* banner = nullptr;
    AudioSource* fanfare = nullptr;
};

TEST_F(Celebration, AWonLevelIsCelebratedOnceAndOthersAreNot) {
    // A win counts even when the failed flag is set with it. A free run's time-out is not
    // celebrated although the level has ended: what decides is the objective met.
    struct Case {
        const char* name;
        const char* mode;
        bool objectiveMet;
        bool failed;
        float timeLeft;
        bool celebrated;
    } cases[] = {
        {"finish reached", "CarrierMode", true, false, 60, true},
        {"finish reached as the health ran out", "CarrierMode", true, true, 60, true},
        {"free run's finish reached", "FreeMode", true, false, 60, true},
        {"failed", "CarrierMode", false, true, 60, false},
        {"time up", "CarrierMode", false, false, 0.01f, false},
        {"free run's time ran out", "FreeMode", false, false, 0.01f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.mode);
        EXPECT_FALSE(banner->activeSelf()) << "hidden while the level runs";
        EXPECT_EQ(celebration->liveConfetti(), 0);
        // 0.01 s is less than one frame of 1/60 s, so the next step takes the clock below zero;
        // with 60 s left only the flags can end the level.
        gm->remaningTime = c.timeLeft;
        gm->levelComplete = c.objectiveMet;
        gm->gameOver = c.failed;
        step();
        ASSERT_TRUE(gm->UpdatePause) << "the level has ended";
        EXPECT_EQ(celebration->celebrated(), c.celebrated);
        EXPECT_EQ(banner->activeSelf(), c.celebrated);
        EXPECT_EQ(fanfare->isPlaying(), c.celebrated);
        EXPECT_EQ(celebration->liveConfetti() > 20, c.celebrated);
        step(30);
        if (c.celebrated) {
            EXPECT_GT(banner->getComponent<CanvasGroup>()->alpha, 0.9f) << "popped in";
        }
        // With the 30 frames before, this makes 3.5 s since the frame that ended the level.
        step(180);
        EXPECT_FALSE(celebration->celebrating());
        EXPECT_FALSE(banner->activeSelf()) << "gone after a few seconds";
        EXPECT_EQ(celebration->liveConfetti(), 0);
    }
}

}  // namespace
