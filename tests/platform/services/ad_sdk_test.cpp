/*
 * Drives two ad SDKs and a sign-in SDK inside a simulated world and checks what they report and
 * when. A test sets handlers, asks for a load or a show, then steps the world; the handlers append
 * labels to the fixture's list, which is compared with the expected order. A show changes what is
 * on screen at once while its callback waits for a later step, so many checks come in pairs,
 * before and after a step. The ads mode set on the current world decides how loads and shows turn
 * out, and calls such as finishAd play the part of the viewer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/services/admob_sdk.h"
#include "platform/services/games_services.h"
#include "platform/services/orvex_sdk.h"
#include "platform/services/sdk_runtime.h"
#include "platform/services/services_test_util.h"

namespace admob = platform::admob;
namespace orvex = platform::orvex;
namespace games = platform::games;
using platform::AdsMode;
using servicestest::kFrame;
using servicestest::stepFor;

namespace {

// A world of its own, in fill mode, and the events the SDKs sent, in order.
class Sdk : public ::testing::Test {
protected:
    // Logging to stderr is not part of the fixture's world, so TearDown has to switch it back on
    // for the tests that follow.
    void SetUp() override { platform::log::setStderr(false); }
    void TearDown() override { platform::log::setStderr(true); }

    std::function<void()> note(std::string what) {
        // The handler copies its label but holds a pointer to the fixture, so it must not run
        // after the fixture is gone.
        return [this, what] { events.push_back(what); };
    }
    std::function<void(const std::string&)> noteMessage(std::string what) {
        return [this, what](const std::string& m) { events.push_back(what + ":" + m); };
    }

    // The handlers are set before loadAd, then 60 frames are stepped, which is enough in fill
    // mode. On return the list already holds "loaded", so a test has to count that entry or clear
    // it. No failure handler is set: a failed load shows as a missing "loaded".
    std::shared_ptr<admob::InterstitialAd> loadedInterstitial() {
        auto ad = std::make_shared<admob::InterstitialAd>(admob::kTestInterstitialId);
        ad->onAdLoaded = note("loaded");
        ad->onAdOpening = note("opening");
        ad->onAdClosed = note("closed");
        ad->onAdLeavingApplication = note("left");
        ad->loadAd(admob::AdRequest::Builder().build());
        stepFor(world, 1);
        return ad;
    }

    std::shared_ptr<admob::RewardedAd> loadedRewarded() {
        auto ad = std::make_shared<admob::RewardedAd>(admob::kTestRewardedId);
        ad->onAdLoaded = note("loaded");
        ad->onAdOpening = note("opening");
        ad->onAdFailedToShow = noteMessage("failedToShow");
        // Keeps the reward's type in the label, so a reward of coins reads "reward:coins".
        ad->onUserEarnedReward = [this](const admob::Reward& r) { events.push_back("reward:" + r.type); };
        ad->onAdClosed = note("closed");
        ad->loadAd(admob::AdRequest::Builder().build());
        stepFor(world, 1);
        return ad;
    }

    platform::World world;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// Runs a call once, inside its first per-frame step.
class CallInFrame final : public platform::Behaviour {
public:
    std::function<void()> call;

protected:
    void onFrame() override {
        if (call) {
            // Takes the function out of the field before running it, so the next frame finds it
            // empty and does not repeat the call.
            std::exchange(call, nullptr)();
        }
    }
};

TEST_F(Sdk, CallbacksOfACallMadeInAFrameComeInALaterFrame) {
    auto ad = loadedInterstitial();
    int64_t shownIn = 0;
    int64_t openedIn = 0;
    // Replaces the helper's handler, to note a frame number instead of a label.
    ad->onAdOpening = [&] { openedIn = world.time().frameCount; };
    auto* caller = world.createObjectWith<CallInFrame>("caller");
    caller->call = [&] {
        shownIn = world.time().frameCount;
        ad->show();
    };
    world.step(kFrame);
    world.step(kFrame);
    // Proves that the caller's frame step ran, since the comparison below means nothing while both
    // numbers are still 0.
    ASSERT_GT(shownIn, 0);
    EXPECT_EQ(openedIn, shownIn + 1);
}

TEST_F(Sdk, LoadsAnswerByModeInALaterFrameOnUnscaledTime) {
    struct Case {
        AdsMode mode;
        const char* adUnit;
        // Unscaled seconds stepped after the first frame, by the end of which the answer must have
        // come.
        float answeredBy;
        std::string event;
    };
    // The last case is in fill mode and still fails, with a message of its own: an empty ad unit
    // is refused whatever ads are on offer.
    const std::vector<Case> cases = {
        {AdsMode::Fill, admob::kTestInterstitialId, 1, "loaded"},
        {AdsMode::NoFill, admob::kTestInterstitialId, 1, std::string("failed:") + admob::kNoFillMessage},
        {AdsMode::Fail, admob::kTestInterstitialId, 1, std::string("failed:") + admob::kNetworkErrorMessage},
        {AdsMode::Slow, admob::kTestInterstitialId, platform::kSlowAdLoadSeconds + 0.1f, "loaded"},
        {AdsMode::Fill, "", 1, std::string("failed:") + admob::kInvalidAdUnitMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(platform::adsModeName(c.mode)) + " " + c.adUnit);
        events.clear();
        // The cases share one world, so the mode is set again for each of them, before loadAd.
        platform::setAdsMode(platform::World::current(), c.mode);
        world.time().timeScale = 0;  // a paused game still gets its ads
        admob::InterstitialAd ad(c.adUnit);
        ad.onAdLoaded = note("loaded");
        ad.onAdFailedToLoad = noteMessage("failed");
        ad.loadAd(admob::AdRequest::Builder().build());
        // No answer comes from inside loadAd, nor in the first frame after it. With answeredBy at
        // 1 the load then has 60 more frames, 61 in total.
        EXPECT_TRUE(events.empty());
        world.step(kFrame);
        EXPECT_TRUE(events.empty());
        if (c.mode == AdsMode::Slow) {
            // This second comes on top of answeredBy, which is stepped in full afterwards.
            stepFor(world, 1);
            EXPECT_TRUE(events.empty()) << "a slow load is not answered within a second";
        }
        stepFor(world, c.answeredBy);
        EXPECT_EQ(events, Events{c.event});
        EXPECT_EQ(ad.isLoaded(), c.event == "loaded");
        world.time().timeScale = 1;
    }
}

TEST_F(Sdk, ABannerShowsWhenLoadedAndADestroyedOneSendsNothing) {
    admob::BannerView banner(admob::kTestBannerId, admob::AdSize::Banner, admob::AdPosition::BottomRight);
    banner.onAdLoaded = note("loaded");
    banner.loadAd(admob::AdRequest::Builder().build());
    // Asking for a load puts nothing on screen; the banner appears by itself once loaded, with no
    // show call.
    EXPECT_TRUE(platform::sdkRuntime().visibleBanners().empty());
    stepFor(world, 1);
    ASSERT_EQ(platform::sdkRuntime().visibleBanners().size(), 1u);
    const platform::VisibleBanner& shown = platform::sdkRuntime().visibleBanners()[0];
    EXPECT_EQ(shown.anchor, platform::ScreenAnchor::BottomRight);
    EXPECT_EQ(shown.widthPixels, 320);
    EXPECT_EQ(shown.heightPixels, 50);
    EXPECT_EQ(events, Events{"loaded"});

    // Set after the load was answered, so these labels can come only from the click below.
    banner.onAdOpening = note("opened");
    banner.onAdLeavingApplication = note("left");
    banner.onAdClosed = note("closed");
    // One click queues three callbacks. The list still has its single entry right after it, and
    // the next step delivers opened, left and closed in that order.
    EXPECT_TRUE(platform::sdkRuntime().clickBanner(shown.id));
    EXPECT_EQ(events.size(), 1u);
    world.step(kFrame);
    EXPECT_EQ(events, (Events{"loaded", "opened", "left", "closed"}));

    admob::BannerView later(admob::kTestBannerId, admob::AdSize::SmartBanner, admob::AdPosition::Top);
    later.onAdLoaded = note("later loaded");
    later.loadAd(admob::AdRequest::Builder().build());
    // The second banner is destroyed while its load is still pending. Its answer must be dropped,
    // so the first banner's "closed" stays the last event.
    banner.destroy();
    later.destroy();
    stepFor(world, 1);
    EXPECT_TRUE(platform::sdkRuntime().visibleBanners().empty());
    EXPECT_EQ(events.back(), "closed");
}

TEST_F(Sdk, AnInterstitialIsShownOnceAndEndsThroughTheViewer) {
    auto ad = loadedInterstitial();
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    // The show takes effect before any step: the ad is on screen and no longer counts as loaded,
    // though "opening" is yet to come.
    ASSERT_NE(platform::sdkRuntime().adOnScreen(), nullptr);
    EXPECT_FALSE(platform::sdkRuntime().adOnScreen()->video);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(events, Events{"loaded"});
    world.step(kFrame);
    EXPECT_EQ(events, (Events{"loaded", "opening"}));

    // Click and close fall between the same two steps, and their callbacks come out in the order
    // of the calls.
    EXPECT_TRUE(platform::sdkRuntime().clickAd());
    EXPECT_TRUE(platform::closeAd());
    EXPECT_EQ(platform::sdkRuntime().adOnScreen(), nullptr);
    EXPECT_EQ(events.size(), 2u);
    world.step(kFrame);
    EXPECT_EQ(events, (Events{"loaded", "opening", "left", "closed"}));

    ad->show();  // used up: nothing happens
    stepFor(world, 1);
    EXPECT_EQ(platform::sdkRuntime().adOnScreen(), nullptr);
    // With no ad on screen there is nothing to close, and closeAd says so by returning false.
    EXPECT_FALSE(platform::closeAd());
}

TEST_F(Sdk, ARewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        std::function<void()> end;
        Events after;
    };
    // Finishing gives the reward first and "closed" second, whether the viewer or the timeout ends
    // the video; skipping and closing give "closed" alone. The timeout case steps
    // kAdAutoFinishSeconds on top of the frame already stepped after show.
    const std::vector<Case> cases = {
        {"finish", [] { platform::finishAd(); }, {"reward:coins", "closed"}},
        {"skip", [] { platform::skipAd(); }, {"closed"}},
        {"close button", [] { platform::closeAd(); }, {"closed"}},
        {"nobody closes it",
         [this] { stepFor(world, platform::kAdAutoFinishSeconds); },
         {"reward:coins", "closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ad = loadedRewarded();
        // Drops "loaded" and whatever the previous case left in the list.
        events.clear();
        ad->show();
        ASSERT_NE(platform::sdkRuntime().adOnScreen(), nullptr);
        EXPECT_TRUE(platform::sdkRuntime().adOnScreen()->video);
        world.step(kFrame);
        c.end();
        // The ending calls only queue their callbacks; this step delivers them.
        world.step(kFrame);
        // For "finish" the whole list becomes opening, reward:coins, closed.
        Events expected{"opening"};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(events, expected);
        EXPECT_EQ(platform::sdkRuntime().adOnScreen(), nullptr);
    }
}

TEST_F(Sdk, ARewardedVideoFailsToShowInFailModeOrOverAnotherAd) {
    auto ad = loadedRewarded();
    // The ad was loaded in fill mode before this switch, so the failure belongs to the show and
    // not to the load. No "opening" precedes it.
    platform::setAdsMode(platform::World::current(), AdsMode::Fail);
    events.clear();
    ad->show();
    world.step(kFrame);
    EXPECT_EQ(events, Events{std::string("failedToShow:") + admob::kShowFailedMessage});

    platform::setAdsMode(platform::World::current(), AdsMode::Fill);
    auto interstitial = loadedInterstitial();
    interstitial->show();
    // Clears the interstitial's "loaded" but not its "opening", which is still queued and so
    // arrives ahead of the rewarded ad's failure in the step below.
    events.clear();
    ad->show();
    world.step(kFrame);
    EXPECT_EQ(events, (Events{"opening", std::string("failedToShow:") + admob::kAlreadyShowingMessage}));
}

TEST_F(Sdk, TheRequestBuilderKeepsEverythingInOrder) {
    // Repeated add calls append: device "B" follows "A" and does not replace it.
    admob::AdRequest r = admob::AdRequest::Builder()
                             .addTestDevice("A")
                             .addTestDevice("B")
                             .addKeyword("game")
                             .setGender(admob::Gender::Female)
                             .setBirthday({2000, 2, 29})
                             .tagForChildDirectedTreatment(true)
                             .addExtra("k", "v")
                             .build();
    EXPECT_EQ(r.testDevices, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(r.keywords, std::vector<std::string>{"game"});
    EXPECT_EQ(r.gender, admob::Gender::Female);
    EXPECT_EQ(r.birthday, (admob::Date{2000, 2, 29}));
    EXPECT_EQ(r.childDirected, true);
    ASSERT_EQ(r.extras.size(), 1u);
    EXPECT_EQ(r.extras[0].second, "v");
}

TEST_F(Sdk, SecondNetworkPlacementsGetReadyAfterInitialisation) {
    EXPECT_FALSE(orvex::isReady("rewardedVideo"));
    // An id that is not made of digits is refused and leaves the SDK uninitialised, so the valid
    // call after it can still take effect.
    orvex::initialize("not digits", true);
    EXPECT_FALSE(orvex::isInitialized());
    orvex::initialize("1234567", true);
    ASSERT_TRUE(orvex::isInitialized());
    EXPECT_TRUE(orvex::state().testMode);
    EXPECT_FALSE(orvex::isReady("rewardedVideo"));
    // Placements get ready on unscaled time; a paused game does not hold them back.
    world.time().timeScale = 0;
    stepFor(world, 1);
    EXPECT_TRUE(orvex::isReady("rewardedVideo"));
    EXPECT_TRUE(orvex::isReady());
    for (AdsMode never : {AdsMode::NoFill, AdsMode::Fail}) {
        // The mode counts at the moment of asking: a placement that was ready stops being so with
        // no step in between.
        platform::setAdsMode(platform::World::current(), never);
        EXPECT_FALSE(orvex::isReady("rewardedVideo"));
    }
}

TEST_F(Sdk, SecondNetworkShowResults) {
    orvex::initialize("1234567", true);
    std::vector<orvex::ShowResult> results;
    orvex::ShowOptions options{[&](orvex::ShowResult r) { results.push_back(r); }};

    orvex::show("rewardedVideo", options);  // not ready yet
    // Even a show that cannot start reports in a later frame, and it puts nothing on screen.
    EXPECT_TRUE(results.empty());
    world.step(kFrame);
    EXPECT_EQ(results, std::vector<orvex::ShowResult>{orvex::ShowResult::Failed});
    EXPECT_EQ(platform::sdkRuntime().adOnScreen(), nullptr);

    struct Case {
        bool (*end)();
        orvex::ShowResult result;
    };
    for (Case c : {Case{platform::finishAd, orvex::ShowResult::Finished},
                   Case{platform::skipAd, orvex::ShowResult::Skipped}}) {
        // Gives the placement time to get ready, after initialize on the first pass and after the
        // previous show on the second.
        stepFor(world, 1);
        results.clear();
        orvex::show("rewardedVideo", options);
        ASSERT_NE(platform::sdkRuntime().adOnScreen(), nullptr);
        EXPECT_FALSE(orvex::isReady("rewardedVideo")) << "a shown placement refills";
        c.end();
        EXPECT_TRUE(results.empty());
        world.step(kFrame);
        EXPECT_EQ(results, std::vector<orvex::ShowResult>{c.result});
    }

    stepFor(world, 1);
    // Shown without options, so this ad cannot write to the results, and the Failed below belongs
    // to the second show.
    orvex::show();
    ASSERT_NE(platform::sdkRuntime().adOnScreen(), nullptr);
    results.clear();
    orvex::show("rewardedVideo", options);  // another ad is on screen
    world.step(kFrame);
    EXPECT_EQ(results, std::vector<orvex::ShowResult>{orvex::ShowResult::Failed});
}

TEST_F(Sdk, SecondNetworkBannerShowsOnlyWhenReadyAtItsPosition) {
    orvex::initialize("1234567", false);
    orvex::banner::setPosition(orvex::BannerPosition::BottomCenter);
    orvex::banner::show("bannerPlacement");
    // A show that comes too early puts up no banner, so it is called again once the placement is
    // ready.
    EXPECT_TRUE(platform::sdkRuntime().visibleBanners().empty());
    stepFor(world, 1);
    orvex::banner::show("bannerPlacement");
    ASSERT_EQ(platform::sdkRuntime().visibleBanners().size(), 1u);
    EXPECT_EQ(platform::sdkRuntime().visibleBanners()[0].anchor, platform::ScreenAnchor::BottomCenter);
    // Hiding works at once, with no step needed.
    orvex::banner::hide();
    EXPECT_TRUE(platform::sdkRuntime().visibleBanners().empty());
}

TEST_F(Sdk, SignInAnswersInALaterFrame) {
    for (bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds);
        games::GamesPlatform::initializeInstance(games::ClientConfiguration::Builder().build());
        games::GamesPlatform* client = games::GamesPlatform::activate();
        ASSERT_NE(client, nullptr);
        // Set before the request; the answer carries this value, true on the first pass and false
        // on the second.
        games::state().signInSucceeds = succeeds;
        std::vector<bool> answers;
        games::authenticateLocalUser([&](bool ok) { answers.push_back(ok); });
        EXPECT_TRUE(answers.empty());
        stepFor(world, 1);
        EXPECT_EQ(answers, std::vector<bool>{succeeds});
    }
}

TEST_F(Sdk, WithoutAnActivePlatformSignInFails) {
    std::vector<bool> answers;
    // No platform was activated in this test's world. The answer is false and the request does not
    // count as an authentication.
    games::authenticateLocalUser([&](bool ok) { answers.push_back(ok); });
    world.step(kFrame);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(games::state().authentications, 0);
}

TEST_F(Sdk, EachWorldHasItsOwnSdkState) {
    admob::initialize(admob::kTestApplicationId);
    EXPECT_TRUE(admob::state().initialized);
    // A new world becomes the current one, and admob::state() follows the current world, so the
    // flag reads false here. After makeCurrent the first world's flag is found unchanged.
    platform::World other;
    EXPECT_FALSE(admob::state().initialized);
    world.makeCurrent();
    EXPECT_TRUE(admob::state().initialized);
}

}  // namespace

namespace {

// Escape closes the ad on top of everything, if it pays nothing, and only with a press made while
// it was up: the press that opened it (a pause) does not close it on its release.
TEST_F(Sdk, EscapeClosesAnInterstitialButNotARewardedVideo) {
    auto& runtime = world.system<platform::SdkRuntime>();
    // With zero the ads stay up until something ends them, so a timed finish cannot be mistaken
    // for the work of Escape.
    runtime.autoFinishSeconds = 0;
    // Press and release are stepped separately, so a close on either of them would be noticed.
    auto tap = [&] {
        world.input().press(platform::Key::Escape);
        world.step(kFrame);
        world.input().release(platform::Key::Escape);
        world.step(kFrame);
    };
    int ended = 0;
    // Shown in the frame of the press, as a pause shows it: that press is not for the ad.
    world.input().press(platform::Key::Escape);
    // The third argument marks an ad that pays a reward, false here and true for the second ad
    // below; Escape may close the first kind alone.
    ASSERT_TRUE(runtime.showAd("interstitial", true, false, [&](platform::AdEnd end) {
        ++ended;
        EXPECT_EQ(end, platform::AdEnd::Skipped);
    }));
    world.step(kFrame);
    world.input().release(platform::Key::Escape);
    world.step(kFrame);
    EXPECT_NE(runtime.adOnScreen(), nullptr) << "the key that opened the ad closed it";
    // A new press, made with the ad already up, closes it, and the callback gets Skipped.
    tap();
    EXPECT_EQ(runtime.adOnScreen(), nullptr);
    EXPECT_EQ(ended, 1);

    ASSERT_TRUE(runtime.showAd("rewarded", true, true, [&](platform::AdEnd) { ++ended; }));
    world.step(kFrame);
    tap();
    EXPECT_NE(runtime.adOnScreen(), nullptr) << "Escape skipped a rewarded video";
    EXPECT_TRUE(runtime.adOnScreen()->rewarded);
    // Still 1 from the first ad: the rewarded ad's callback counts too, and it has not run.
    EXPECT_EQ(ended, 1);
}

}  // namespace
