/*
 * A table pairs each expected log line with a short lambda that provokes it, and one loop runs the
 * rows. For every row the loop builds a fresh world, empties the shared log, lets the lambda act
 * through the fixture's helpers and then steps time so that late callbacks land. The text must
 * then be counted exactly once. The helpers share the `facade` pointer, so a row that clicks a
 * banner or shows an ad through it has to call `started` first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ads/ads_test_util.h"
#include "ads/free_cash_orvex.h"
#include "ads/gpgs_auntication.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/games_services.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

using adstest::AdsWorld;
using adstest::kFrame;

namespace {

// Every fixed text the ads and sign-in code write to the debug log, each with a way to reach it.
// Each case runs in a world of its own, the current one, which the helpers use.
class LogTexts : public AdsWorld {
public:
    // The mode is set before the facade exists because its interstitial and rewarded requests go
    // out at startup: the failed-to-load rows for them do nothing but call this. The second
    // stepped here lets those requests be answered, so in Fill mode the ads can be shown on
    // return.
    ads::Ads* started(platform::AdsMode mode = platform::AdsMode::Fill) {
        platform::setAdsMode(platform::World::current(), mode);
        facade = makeFacade();
        stepFor(1);
        return facade;
    }
    // Works with or without a facade. With none, the press ends in "Video Failed"; after `started`
    // it opens a video that the row then skips or finishes. The component gets a frame before the
    // press and another after it.
    void pressFreeCash() {
        platform::Object* o = platform::World::current().createObject("FreeCash");
        o->addComponent<platform::Image>();
        auto* b = o->addComponent<platform::Button>();
        o->addComponent<ads::FreeCashOrvex>()->Cash = 10;
        stepFor(kFrame);
        b->Press();
        stepFor(kFrame);
    }
    // Needs `started` to have set `facade`. The size check guards the index below it, but ASSERT
    // returns from this helper alone and the row carries on.
    void clickBannerOne() {
        facade->showAdmobBannerOne();
        stepFor(1);
        ASSERT_EQ(runtime().visibleBanners().size(), 1u);
        runtime().clickBanner(runtime().visibleBanners()[0].id);
    }
    // The outcome is chosen before the component is created, so it is in place whenever sign-in
    // begins.
    void signIn(bool succeeds) {
        platform::games::state().signInSucceeds = succeeds;
        platform::World::current().createObjectWith<ads::GPGSAuntication>("GPGS");
        stepFor(kFrame);
    }

    // Public like the helpers: the lambdas receive a `LogTexts&`, and the test class derived from
    // it may not touch protected members through a base reference.
    ads::Ads* facade = nullptr;
};

TEST_F(LogTexts, EachFixedTextIsWrittenExactly) {
    using platform::AdsMode;
    struct Case {
        std::string text;
        std::function<void(LogTexts&)> reach;
    };
    // The two not-ready rows show an ad straight after `makeFacade`, with no time stepped, so
    // nothing has loaded yet.
    const std::vector<Case> cases = {
        {"Interstitial is not ready yet", [](LogTexts& t) { t.makeFacade()->showAdmobInterstitial(); }},
        {"Rewarded ad is not ready yet", [](LogTexts& t) { t.makeFacade()->showAdmobRewardedVideo(); }},
        {"HandleAdLoaded event received", [](LogTexts& t) { t.started()->showAdmobBannerOne(); }},
        {"HandleFailedToReceiveAd event received with message: No fill",
         [](LogTexts& t) { t.started(AdsMode::NoFill)->showAdmobBannerOne(); }},
        {"HandleAdOpened event received",
         [](LogTexts& t) {
             // One banner click leads to the opened, closed and left-application texts, so those
             // three rows share the same steps.
             t.started();
             t.clickBannerOne();
         }},
        {"HandleAdClosed event received",
         [](LogTexts& t) {
             t.started();
             t.clickBannerOne();
         }},
        {"HandleAdLeftApplication event received",
         [](LogTexts& t) {
             t.started();
             t.clickBannerOne();
         }},
        {"HandleInterstitialLoaded event received", [](LogTexts& t) { t.started(); }},
        {"HandleInterstitialFailedToLoad event received with message: Network error",
         [](LogTexts& t) { t.started(AdsMode::Fail); }},
        {"HandleInterstitialOpened event received",
         [](LogTexts& t) { t.started()->showAdmobInterstitial(); }},
        {"HandleInterstitialClosed event received",
         [](LogTexts& t) {
             t.started()->showAdmobInterstitial();
             platform::closeAd();
         }},
        {"HandleInterstitialLeftApplication event received",
         [](LogTexts& t) {
             t.started()->showAdmobInterstitial();
             t.runtime().clickAd();
         }},
        {"HandleRewardedAdLoaded event received", [](LogTexts& t) { t.started(); }},
        {"HandleRewardedAdFailedToLoad event received with message: No fill",
         [](LogTexts& t) { t.started(AdsMode::NoFill); }},
        {"HandleRewardedAdOpening event received",
         [](LogTexts& t) { t.started()->showAdmobRewardedVideo(); }},
        {std::string("HandleRewardedAdFailedToShow event received with message: ") +
             platform::admob::kShowFailedMessage,
         [](LogTexts& t) {
             // The ad loads in Fill mode and the switch to Fail comes afterwards, so it is the
             // showing that fails and not the loading.
             t.started();
             platform::setAdsMode(platform::World::current(), AdsMode::Fail);
             t.facade->showAdmobRewardedVideo();
         }},
        {"HandleRewardedAdClosed event received",
         [](LogTexts& t) {
             t.started()->showAdmobRewardedVideo();
             platform::skipAd();
         }},
        {"HandleRewardedAdRewarded event received for 10 coins",
         [](LogTexts& t) {
             t.started()->showAdmobRewardedVideo();
             platform::finishAd();
         }},
        {"Video Failed", [](LogTexts& t) { t.pressFreeCash(); }},
        {"Video Skipped",
         [](LogTexts& t) {
             t.started();
             t.pressFreeCash();
             platform::skipAd();
         }},
        {"Video Finished",
         [](LogTexts& t) {
             t.started();
             t.pressFreeCash();
             platform::finishAd();
         }},
        {"Login Sucessfully", [](LogTexts& t) { t.signIn(true); }},
        {"Login Failed", [](LogTexts& t) { t.signIn(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::World run;
        platform::setAdsMode(platform::World::current(), AdsMode::Fill);
        gameLog.clear();
        // The old pointer belonged to the previous row's world, which is gone by now.
        facade = nullptr;
        c.reach(*this);
        stepFor(1.5f);
        // A text logged twice fails the row just as a missing one does.
        EXPECT_EQ(count(c.text), 1) << ::testing::PrintToString(gameLog);
        // `run` is destroyed at the end of this pass, so the fixture's world has to become current
        // again first.
        world.makeCurrent();
    }
}

}  // namespace
