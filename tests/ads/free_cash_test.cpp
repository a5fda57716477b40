/*
 * Checks the two free-cash buttons, one for each ad network, from the press to the payment. A test
 * presses the button, ends the ad through the platform's calls, and then reads the stored cash and
 * whether the button is visible. At least one step must come before the press, because the
 * component sets itself up and starts listening on its first frame. Payment and the button's
 * return are separate matters: the second network's button returns with its cool-down cycle, the
 * first network's with the next loaded video.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ads/ads_test_util.h"
#include "ads/free_cash_admob.h"
#include "ads/free_cash_orvex.h"
#include "economy/economy_manager.h"
#include "platform/services/orvex_sdk.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

using adstest::AdsWorld;
using adstest::kFrame;

namespace {

// A free-cash button as the menu scene holds it: image, button and the component, with a label.
class FreeCash : public AdsWorld {
protected:
    // Works for either button component, since both have Cash and CashText. The amount is set
    // before the first step because the label is filled in from it then. Without a label, both the
    // fixture's pointer and the component's reference stay empty.
    template <class T>
    T* makeButton(int32_t cash, bool withLabel = true) {
        platform::Object* o = world.createObject("FreeCash");
        image = o->addComponent<platform::Image>();
        button = o->addComponent<platform::Button>();
        auto* c = o->addComponent<T>();
        c->Cash = cash;
        if (withLabel) {
            label = world.createObject("CashText", o)->addComponent<platform::Label>();
            c->CashText = label;
        }
        return c;
    }

    // These two are not opposites: if only one of image and button is enabled, both return false,
    // so a half-hidden button fails either check.
    bool shown() const { return button->enabled() && image->enabled(); }
    bool hidden() const { return !button->enabled() && !image->enabled(); }

    platform::Image* image = nullptr;
    platform::Button* button = nullptr;
    platform::Label* label = nullptr;
};

TEST_F(FreeCash, SetUpShowsTheAmountAndListensToTheButton) {
    auto* c = makeButton<ads::FreeCashOrvex>(500);
    world.step(kFrame);
    EXPECT_EQ(label->text, "500");
    EXPECT_EQ(c->m_Button.get(), button);
    // The cycle starts at 100 s and at most one frame, about 0.017 s, has passed, hence the
    // tolerance.
    EXPECT_NEAR(c->timeLeft, 100, 0.1f);
    EXPECT_EQ(c->placementId, "rewardedVideo");
    button->Press();
    EXPECT_TRUE(hidden());
    // No façade exists in this test, so the button reaches the second network without one.
    EXPECT_EQ(platform::orvex::state().shows, 1);
}

TEST_F(FreeCash, AFinishedVideoPaysOnceASkippedOrFailedOneNothing) {
    struct Case {
        const char* name;
        std::function<void()> end;  // empty: the placement was not ready
        const char* line;
        int32_t cash;
    };
    // Each run starts with 1000 and offers 500, so a paid video leaves 1500 and the others leave
    // 1000. The empty function in the last case also skips the wait for the placement, so the
    // press comes too early.
    const std::vector<Case> cases = {
        {"finished", [] { platform::finishAd(); }, "Video Finished", 1500},
        {"watched until it closed by itself", [this] { stepFor(platform::kAdAutoFinishSeconds); },
         "Video Finished", 1500},
        {"skipped", [] { platform::skipAd(); }, "Video Skipped", 1000},
        {"closed early", [] { platform::closeAd(); }, "Video Skipped", 1000},
        {"not ready", nullptr, "Video Failed", 1000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Being the newest world it is the current one, so makeFacade and stepFor act on it and
        // not on the fixture's world.
        platform::World run;  // the scene of the button, with a store of its own
        platform::prefs(run).setInt("Cash", 1000);
        gameLog.clear();
        makeFacade();
        platform::Object* o = run.createObject("FreeCash");
        o->addComponent<platform::Image>();
        auto* b = o->addComponent<platform::Button>();
        o->addComponent<ads::FreeCashOrvex>()->Cash = 500;
        run.step(kFrame);
        if (k.end) {
            stepFor(1);  // the placement gets ready
        }
        b->Press();
        run.step(kFrame);
        if (k.end) {
            ASSERT_NE(runtime().adOnScreen(), nullptr);
            k.end();
        }
        // Two seconds of extra frames give a late or repeated payment time to show up.
        for (int i = 0; i < 120; ++i) {
            run.step(kFrame);
        }
        // Checks all three result lines, so that exactly one outcome is reported, and only once.
        for (const char* line : {"Video Failed", "Video Skipped", "Video Finished"}) {
            EXPECT_EQ(count(line), line == std::string(k.line) ? 1 : 0) << line;
        }
        EXPECT_EQ(platform::prefs(run).getInt("Cash", 0), k.cash);
        // Where a manager exists, its running total has to agree with the store.
        if (auto* m = economy::EconomyManager::instance.get()) {
            EXPECT_EQ(m->Earning, k.cash);
        }
        world.makeCurrent();
    }
}

TEST_F(FreeCash, AVideoWatchedWhileItsSceneWentAwayStillPays) {
    // The scene's loader builds nothing and reports success, so the button's scene is replaced by
    // an empty one.
    world.registerScene("Game Play", [](platform::World&, std::string&) { return true; });
    platform::prefs(world).setInt("Cash", 20);
    makeFacade();
    makeButton<ads::FreeCashOrvex>(500);
    stepFor(1);
    button->Press();
    // The scene changes between the press and the end of the video. The payment must therefore not
    // depend on the button's own scene: 20 + 500 gives 520.
    ASSERT_TRUE(world.loadSceneNow("Game Play"));
    platform::finishAd();
    world.step(kFrame);
    EXPECT_EQ(platform::prefs(world).getInt("Cash", 0), 520);
}

TEST_F(FreeCash, TheCoolDownCycleRunsOnGameTimeWhetherOrNotTheButtonIsHidden) {
    auto* c = makeButton<ads::FreeCashOrvex>(500);
    c->TotalTime = 30;
    world.step(kFrame);  // the cycle starts at 30 s
    stepFor(20);
    button->Press();  // 10 s before the cycle ends
    platform::skipAd();
    // Of the 10 s left at the press, 0.5 s remain, so the button is still hidden although its
    // video ended long ago.
    stepFor(9.5f);
    EXPECT_TRUE(hidden());

    world.time().timeScale = 0;
    stepFor(5);
    EXPECT_TRUE(hidden()) << "the cycle stands still while paused";
    world.time().timeScale = 1;
    // The remaining 0.5 s run out halfway through this second. The button returns and a new cycle
    // of 30 s begins, with about 29.5 s left, which the check below confirms.
    stepFor(1);
    EXPECT_TRUE(shown());
    EXPECT_GT(c->timeLeft, 28.5f);

    // Pressed just after a cycle began: hidden for nearly the whole cycle.
    button->Press();
    // About 1.5 s of the cycle remain after this wait, and the next two seconds go past its end.
    stepFor(28);
    EXPECT_TRUE(hidden());
    stepFor(2);
    EXPECT_TRUE(shown());
}

TEST_F(FreeCash, WithoutALabelTheButtonWorksTheSame) {
    makeButton<ads::FreeCashOrvex>(500, false);
    world.step(kFrame);
    button->Press();
    EXPECT_TRUE(hidden());
}

// The first network's button pays the amount it shows, once for each video watched to the end,
// nothing for a skipped one, and comes back once the next video has loaded.
TEST_F(FreeCash, TheFirstNetworksButtonPaysItsAmountOncePerFinishedVideo) {
    makeFacade();
    makeButton<ads::FreeCashAdmob>(250);
    stepFor(1);
    EXPECT_EQ(label->text, "250");
    button->Press();
    EXPECT_TRUE(hidden());
    ASSERT_NE(runtime().adOnScreen(), nullptr) << "the first network's rewarded video plays";
    platform::finishAd();
    // Long enough for the payment but not for the next load, so the button must be paid out and
    // still hidden.
    stepFor(0.1f);
    EXPECT_EQ(platform::prefs(world).getInt("Cash", 0), 250);
    EXPECT_TRUE(hidden()) << "the next video is still loading";
    stepFor(1);
    EXPECT_TRUE(shown());

    button->Press();
    ASSERT_NE(runtime().adOnScreen(), nullptr);
    platform::skipAd();
    stepFor(1);
    EXPECT_EQ(platform::prefs(world).getInt("Cash", 0), 250) << "a skipped video pays nothing";
    EXPECT_TRUE(shown());
    button->Press();
    platform::finishAd();
    stepFor(0.1f);
    // Two finished videos at 250 make 500; the skipped one in between adds nothing.
    EXPECT_EQ(platform::prefs(world).getInt("Cash", 0), 500) << "paid once per video";
}

// Unlike the second network's button, this one needs the façade to show a video. With none
// started, it must stay visible, because no later load would bring it back.
TEST_F(FreeCash, TheFirstNetworksButtonWithoutAFacadeOnlyLogs) {
    makeButton<ads::FreeCashAdmob>(250);
    world.step(kFrame);
    button->Press();
    EXPECT_TRUE(shown()) << "no video to wait for";
    EXPECT_EQ(runtime().adOnScreen(), nullptr);
}

}  // namespace
