#include "gameplay/start_countdown.h"

#include <functional>

#include "gameplay_fixture.h"
#include "platform/services/sdk_runtime.h"
#include "platform/ui/label.h"

namespace {

using gameplay::StartCountdown;
using nytest::GameplayScene;

// The gameplay scene with a countdown whose covers are a help panel and a settings panel (the
// pause panel is the controller's own).
class Countdown : public GameplayScene {
protected:
    void start() {
        load([this](gameplay::GameManager& g) {
            platform::World& w = g.world();
            help = w.createObject("Help");
            settings = w.createObject("Settings");
            settings->setActive(false);
            g.pauseDialogue = w.createObject("Pause");
            g.pauseDialogue->setActive(false);
            platform::Object* holder = w.createObject("Countdown");
            countdown = holder->addComponent<StartCountdown>();
            countdown->gameManager = &g;
            countdown->covers = {help, g.pauseDialogue, settings};
            countdown->countdownText = w.createObject("Text", holder)->addComponent<platform::Label>();
        });
        step();
    }
    // The clock stands still under the cover however long it stays, and the countdown runs its 2 s
    // only once the cover is gone: then the level starts, "GO" shown a moment.
    void expectHeldThenCountedIn(const std::function<void()>& uncover) {
        const float clock = gm->remaningTime;
        step(600);
        EXPECT_FLOAT_EQ(gm->remaningTime, clock) << "the clock ran under the cover";
        EXPECT_EQ(world.time().timeScale, 0);
        EXPECT_TRUE(countdown->holding());
        uncover();
        step(60);
        EXPECT_EQ(countdown->countdownText->text, "2");
        EXPECT_EQ(world.time().timeScale, 0) << "the countdown runs before the level";
        EXPECT_FLOAT_EQ(gm->remaningTime, clock);
        step(62);
        EXPECT_FALSE(countdown->holding());
        EXPECT_EQ(world.time().timeScale, 1);
        EXPECT_EQ(countdown->countdownText->text, "GO");
        step(10);
        EXPECT_LT(gm->remaningTime, clock) << "the clock runs once the countdown is over";
        step(30);
        EXPECT_FALSE(countdown->countdownText->object().activeSelf()) << "GO goes";
    }

    bool textShown() const { return countdown->countdownText->object().activeSelf(); }
    float scale() { return world.time().timeScale; }

    platform::Object* help = nullptr;
    platform::Object* settings = nullptr;
    StartCountdown* countdown = nullptr;
};

TEST_F(Countdown, EachCoverHoldsTheLevelAndItsEndStartsTheCountdown) {
    struct Case {
        const char* name;
        std::function<void()> cover;
        std::function<void()> uncover;
    } cases[] = {
        {"help panel", [] {}, [this] { help->setActive(false); }},
        {"pause panel",
         [this] {
             help->setActive(false);
             gm->Pause();
         },
         [this] { gm->Resume(); }},
        {"settings over the pause",
         [this] {
             help->setActive(false);
             gm->Pause();
             settings->setActive(true);
         },
         [this] {
             settings->setActive(false);
             step(30);
             EXPECT_TRUE(countdown->holding()) << "the pause panel is still up";
             gm->Resume();
         }},
        {"full-screen ad",
         [this] {
             help->setActive(false);
             world.system<platform::SdkRuntime>().autoFinishSeconds = 0;
             ASSERT_TRUE(
                 world.system<platform::SdkRuntime>().showAd("test", false, false, [](platform::AdEnd) {}));
         },
         [this] { world.system<platform::SdkRuntime>().closeAd(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        c.cover();
        expectHeldThenCountedIn(c.uncover);
    }
}

// Every start of the level counts in, with no cover at all, in three even steps.
TEST_F(Countdown, TheStartCountsThreeTwoOneGoInTwoSeconds) {
    start();
    help->setActive(false);
    std::vector<std::string> shown;
    int frames = 0;
    while (countdown->holding() && frames < 1000) {
        if (textShown() && (shown.empty() || shown.back() != countdown->countdownText->text)) {
            shown.push_back(countdown->countdownText->text);
        }
        step();
        ++frames;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_NEAR(frames * nytest::kDt, countdown->countdownSeconds, 2 * nytest::kDt);
    EXPECT_EQ(scale(), 1);
}

// Resuming gives the time back through the countdown, not at once: no physics step slips in.
TEST_F(Countdown, ResumeLeavesTheTimeToTheCountdown) {
    start();
    help->setActive(false);
    step(130);
    ASSERT_EQ(scale(), 1);
    gm->Pause();
    step();
    gm->Resume();
    EXPECT_EQ(scale(), 0);
    step();
    EXPECT_TRUE(countdown->holding());
}

// Once the level has ended the result dialogue has the screen: nothing is held any more.
TEST_F(Countdown, AnEndedLevelHoldsNothing) {
    start();
    help->setActive(false);
    step(130);
    gm->levelComplete = true;
    step();
    ASSERT_TRUE(gm->UpdatePause);
    help->setActive(true);
    step();
    EXPECT_FALSE(countdown->holding());
    EXPECT_FALSE(textShown());
}

}  // namespace
