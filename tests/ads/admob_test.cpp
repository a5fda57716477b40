/*
 * Drives the ads façade and its Admob component through the platform's SDK state, without a real
 * network. A test builds the façade, steps the world once so that the components start, and then
 * steps further to let loads finish. Results are read from the SDK's counters, the visible
 * banners, the ad on screen and the game's log lines. Time moves only when a test steps the world,
 * so checks made before and after a step tell a pending load from a finished one.
 */
#include "ads/admob.h"

#include <gtest/gtest.h>

#include "ads/ads.h"
#include "ads/ads_test_util.h"
#include "ads/orvex_ads.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/orvex_sdk.h"

namespace sdk = platform::admob;
using adstest::AdsWorld;
using adstest::kFrame;

namespace {

using Admob = AdsWorld;

// Gives each slot a different id, so that a mix-up between slots would show. It has to run before
// the first step, when the ids are swapped and handed to the SDK.
void setLiveIds(ads::Admob& a) {
    a.appId = "live-app";
    a.bannerOneId = "live-1";
    a.bannerTwoId = "live-2";
    a.bannerThreeId = "live-3";
    a.bannerFourId = "live-4";
    a.smartBannerId = "live-smart";
    a.interstitialId = "live-interstitial";
    a.rewardedVideoId = "live-rewarded";
}

TEST_F(Admob, TestModeSwapsEveryIdForTheTestIds) {
    for (bool testMode : {true, false}) {
        SCOPED_TRACE(testMode);
        // The façade is built in whichever world is current, and a new world makes itself current.
        // Each mode thus starts from components that have not run yet.
        platform::World fresh;
        ads::Ads* facade = makeFacade(testMode);
        setLiveIds(*facade->admob);
        fresh.step(kFrame);
        ads::Admob& a = *facade->admob;
        // makeFacade does not set this link, so the component has to find its façade itself.
        EXPECT_EQ(a.ads.get(), facade);
        if (testMode) {
            EXPECT_EQ(a.appId, sdk::kTestApplicationId);
            for (const std::string* id :
                 {&a.bannerOneId, &a.bannerTwoId, &a.bannerThreeId, &a.bannerFourId, &a.smartBannerId}) {
                EXPECT_EQ(*id, sdk::kTestBannerId);
            }
            EXPECT_EQ(a.interstitialId, sdk::kTestInterstitialId);
            EXPECT_EQ(a.rewardedVideoId, sdk::kTestRewardedId);
        } else {
            EXPECT_EQ(a.appId, "live-app");
            EXPECT_EQ(a.bannerThreeId, "live-3");
            EXPECT_EQ(a.interstitialId, "live-interstitial");
        }
        EXPECT_EQ(sdk::state().applicationId, a.appId);
        EXPECT_TRUE(sdk::state().pauseAppOnBackground);
        // The ads must have been created with the ids as they stand after the swap, not with those
        // set before it.
        EXPECT_EQ(a.interstitial->adUnitId(), a.interstitialId);
        EXPECT_EQ(a.rewardedAd->adUnitId(), a.rewardedVideoId);
        EXPECT_TRUE(platform::orvex::isInitialized());
        EXPECT_EQ(platform::orvex::state().testMode, testMode);
        // No banner exists until one is requested, so the banner id is checked through an explicit
        // request.
        a.RequestBannerFour();
        EXPECT_EQ(a.bannerViewFour->adUnitId(), a.bannerFourId);
        // The fixture's world has to be current again before the local one is destroyed at the end
        // of the pass.
        world.makeCurrent();
    }
}

TEST_F(Admob, StartLoadsOneInterstitialAndOneVideoWithTheGamesRequest) {
    ads::Ads* facade = makeFacade();
    world.step(kFrame);
    ads::Admob& a = *facade->admob;
    // One load is the interstitial and the other the rewarded video; banners wait until they are
    // shown.
    EXPECT_EQ(sdk::state().loads, 2);
    EXPECT_EQ(a.bannerViewOne, nullptr);
    ASSERT_TRUE(a.interstitial->lastRequest());
    const sdk::AdRequest& r = *a.interstitial->lastRequest();
    EXPECT_EQ(r.testDevices, (std::vector<std::string>{"SIMULATOR", "1007787575CDDBAE3539028971FCBACB"}));
    EXPECT_EQ(r.keywords, std::vector<std::string>{"game"});
    EXPECT_EQ(r.gender, sdk::Gender::Male);
    EXPECT_EQ(r.birthday, (sdk::Date{1985, 1, 1}));
    EXPECT_EQ(r.childDirected, false);
    EXPECT_EQ(r.extras, (std::vector<std::pair<std::string, std::string>>{{"color_bg", "9B30FF"}}));
    // Loads take simulated time, so readiness is checked only after a further second.
    stepFor(1);
    EXPECT_TRUE(a.interstitial->isLoaded());
    EXPECT_TRUE(a.rewardedAd->isLoaded());
}

TEST_F(Admob, BannerSlotsSitAtTheirPlacesAndAShownSlotIsReplaced) {
    ads::Ads* facade = makeFacade();
    world.step(kFrame);
    ads::Admob& a = *facade->admob;
    facade->showAdmobBannerOne();
    facade->showAdmobBannerTwo();
    facade->showAdmobBannerThree();
    facade->showAdmobBannerFour();
    facade->showAdmobSmartBanner();
    stepFor(1);
    std::vector<platform::ScreenAnchor> anchors;
    for (const platform::VisibleBanner& b : runtime().visibleBanners()) {
        anchors.push_back(b.anchor);
    }
    using A = platform::ScreenAnchor;
    // Banners are listed in the order they were shown. The smart banner shares the top centre with
    // slot one, so that anchor appears twice.
    EXPECT_EQ(anchors,
              (std::vector<A>{A::TopCenter, A::TopRight, A::BottomLeft, A::BottomRight, A::TopCenter}));
    EXPECT_EQ(runtime().visibleBanners().back().widthPixels, 0);
    EXPECT_EQ(count("HandleAdLoaded event received"), 1) << "only slot one has handlers";

    // Holding a second reference keeps the replaced banner alive, so that its destroyed flag can
    // still be read and its address cannot be reused by the new one.
    std::shared_ptr<sdk::BannerView> old = a.bannerViewTwo;
    facade->showAdmobBannerTwo();
    EXPECT_TRUE(old->destroyed());
    EXPECT_NE(a.bannerViewTwo, old);
    // The old banner is gone at once while its successor is still loading, so four remain until
    // the next second has passed.
    EXPECT_EQ(runtime().visibleBanners().size(), 4u);
    stepFor(1);
    EXPECT_EQ(runtime().visibleBanners().size(), 5u);
}

TEST_F(Admob, AHiddenSlotLoadsAFreshBannerWhenShownAgain) {
    ads::Ads* facade = makeFacade();
    world.step(kFrame);
    facade->showAdmobBannerOne();
    stepFor(1);
    std::shared_ptr<sdk::BannerView> first = facade->admob->bannerViewOne;
    facade->hideAdmobBannerOne();
    EXPECT_TRUE(runtime().visibleBanners().empty());
    EXPECT_EQ(facade->admob->bannerViewOne, first) << "the slot keeps its banner until the next show";
    facade->showAdmobBannerOne();
    EXPECT_NE(facade->admob->bannerViewOne, first);
    stepFor(1);
    EXPECT_EQ(runtime().visibleBanners().size(), 1u);
    // A second load event shows that the banner was loaded anew, not merely made visible again.
    EXPECT_EQ(count("HandleAdLoaded event received"), 2);
}

// The slots hold no banner here, so this covers the hide calls on null slots; none of them may
// create a banner as a side effect.
TEST_F(Admob, HidingASlotNeverShownChangesNothing) {
    ads::Ads* facade = makeFacade();
    world.step(kFrame);
    facade->hideAdmobBannerOne();
    facade->hideAdmobBanenrTwo();
    facade->hideAdmobBannerThree();
    facade->hideAdmobBannerFour();
    facade->hideAdmobSmartBanner();
    EXPECT_EQ(facade->admob->bannerViewOne, nullptr);
}

// A live interstitial id that the network refuses fails while the second network fills.
TEST_F(Admob, AFailedInterstitialLoadShowsTheSecondNetworksInterstitialAtOnce) {
    // Live mode is needed because test mode would replace the id set below with the test id at the
    // first step.
    ads::Ads* facade = makeFacade(false);
    facade->admob->interstitialId = "";
    world.step(kFrame);
    // The failure arrives only after some time, so right after the start the second network has
    // not been asked yet.
    EXPECT_EQ(platform::orvex::state().shows, 0);
    stepFor(1);
    EXPECT_EQ(platform::orvex::state().shows, 1);
    ASSERT_NE(runtime().adOnScreen(), nullptr);
    EXPECT_EQ(runtime().adOnScreen()->label, "Test ad: video");
    // The second network's interstitial was asked for before the failure was logged.
    EXPECT_TRUE(logged(std::string("HandleInterstitialFailedToLoad event received with message: ") +
                       sdk::kInvalidAdUnitMessage));
    platform::closeAd();
    stepFor(2);

    gameLog.clear();
    // The failed interstitial is not loaded again: three more attempts a second apart only log the
    // refusal, and the second network's count stays at 1.
    for (int i = 0; i < 3; ++i) {
        facade->showAdmobInterstitial();
        stepFor(1);
    }
    EXPECT_EQ(gameLog, std::vector<std::string>(3, "Interstitial is not ready yet"));
    EXPECT_EQ(platform::orvex::state().shows, 1);
    EXPECT_EQ(runtime().adOnScreen(), nullptr);
}

// Here the test ids are in use and the failure comes from the ads mode, which shows that the
// fallback does not depend on a bad id.
TEST_F(Admob, AFailedLoadInFailModeAsksTheSecondNetworkToo) {
    platform::setAdsMode(platform::World::current(), platform::AdsMode::Fail);
    makeFacade();
    stepFor(1.1f);
    EXPECT_EQ(platform::orvex::state().shows, 1);
    EXPECT_TRUE(logged("HandleInterstitialFailedToLoad event received with message: Network error"));
}

TEST_F(Admob, ClosingAnInterstitialLoadsTheNextBeforeTheCloseIsLogged) {
    ads::Ads* facade = makeFacade();
    stepFor(1);
    // Stays -1 if the close is never logged, which makes the comparison below fail.
    int loadsAtClose = -1;
    // The sink samples the load counter at the moment the line is logged. A count one higher than
    // before the show means that the next load had already begun by then.
    int sink = platform::log::addSink([&](const platform::log::Line& line) {
        if (line.message == "HandleInterstitialClosed event received") {
            loadsAtClose = sdk::state().loads;
        }
    });
    std::shared_ptr<sdk::InterstitialAd> shown = facade->admob->interstitial;
    int loadsBefore = sdk::state().loads;
    facade->showAdmobInterstitial();
    world.step(kFrame);
    EXPECT_TRUE(logged("HandleInterstitialOpened event received"));
    platform::closeAd();
    world.step(kFrame);
    // The sink refers to a local variable, so it must be removed before the test returns.
    platform::log::removeSink(sink);
    EXPECT_EQ(loadsAtClose, loadsBefore + 1);
    EXPECT_TRUE(shown->destroyed());
    EXPECT_NE(facade->admob->interstitial, shown);
    stepFor(1);
    EXPECT_TRUE(facade->admob->interstitial->isLoaded());
    EXPECT_EQ(count("HandleInterstitialLoaded event received"), 2);
}

// The early banner request is kept and appears when its load finishes. The early interstitial
// request is dropped: a second later there is still no ad on screen.
TEST_F(Admob, EnteringTheMenuBeforeAnythingLoadedShowsTheBannerAndLogsTheRefusal) {
    ads::Ads* facade = makeFacade();
    world.step(kFrame);
    facade->showAdmobBannerOne();
    facade->showAdmobInterstitial();
    EXPECT_TRUE(logged("Interstitial is not ready yet"));
    stepFor(1);
    EXPECT_EQ(runtime().visibleBanners().size(), 1u);
    EXPECT_EQ(runtime().adOnScreen(), nullptr);
}

// Each rewarded video is shown once; the next one loads when it closes. The façade itself pays
// nothing: the free-cash button pays for the video it showed.
TEST_F(Admob, TheRewardedVideoLoadsAgainAfterEachShow) {
    ads::Ads* facade = makeFacade();
    stepFor(1);
    facade->showAdmobRewardedVideo();
    ASSERT_NE(runtime().adOnScreen(), nullptr);
    platform::finishAd();
    // Six frames are enough for the reward to be reported but too few for the next video to load,
    // which the refusal below relies on.
    stepFor(0.1f);
    EXPECT_TRUE(logged("HandleRewardedAdRewarded event received for 10 coins"));
    EXPECT_EQ(platform::prefs(world).getInt("Cash", 0), 0);
    // Emptying the log allows an exact comparison, so any additional line would fail the test.
    gameLog.clear();
    facade->showAdmobRewardedVideo();
    EXPECT_EQ(gameLog, std::vector<std::string>{"Rewarded ad is not ready yet"}) << "still loading";
    stepFor(1);
    facade->showAdmobRewardedVideo();
    EXPECT_NE(runtime().adOnScreen(), nullptr) << "the next video shows";
}

// The cases pin down 15 significant digits, no trailing zeros, and an exponent with a capital E, a
// sign and at least two digits. One third therefore ends after fifteen threes, a whole number of
// 15 digits stays plain, and 0.00001 becomes 1E-05.
TEST(RewardAmount, PrintsLikeTheGamesDefaultNumberFormat) {
    struct Case {
        double amount;
        const char* text;
    };
    for (Case c : {Case{10, "10"}, Case{2.5, "2.5"}, Case{0.1, "0.1"}, Case{-3, "-3"},
                   Case{1.0 / 3, "0.333333333333333"}, Case{1e20, "1E+20"},
                   Case{123456789012345.0, "123456789012345"}, Case{0.00001, "1E-05"}}) {
        EXPECT_EQ(ads::formatRewardAmount(c.amount), c.text);
    }
}

// The preference becomes 1, yet a banner requested afterwards still appears: storing the wish does
// not block ads.
TEST_F(Admob, RemoveAdsOnlyStoresTheWish) {
    ads::Ads* facade = makeFacade();
    world.step(kFrame);
    facade->RemoveAds();
    EXPECT_EQ(platform::prefs(world).getInt("RemoveAds", 0), 1);
    facade->showAdmobBannerOne();
    stepFor(1);
    EXPECT_EQ(runtime().visibleBanners().size(), 1u);
}

TEST_F(Admob, TheSecondNetworksBannerWaitsForItsPlacementOnGameTime) {
    ads::Ads* facade = makeFacade();
    world.step(kFrame);
    world.time().timeScale = 0;
    facade->showOrvexBanner();
    // stepFor counts unscaled time, so these three seconds of frames pass while game time stands
    // still. The banner then needs about a second of running game time.
    stepFor(3);
    EXPECT_TRUE(runtime().visibleBanners().empty()) << "the routine stands still while paused";
    world.time().timeScale = 1;
    stepFor(1.1f);
    ASSERT_EQ(runtime().visibleBanners().size(), 1u);
    EXPECT_EQ(runtime().visibleBanners()[0].anchor, platform::ScreenAnchor::BottomCenter);
    facade->hideOrvexBanner();
    EXPECT_TRUE(runtime().visibleBanners().empty());
}

}  // namespace
