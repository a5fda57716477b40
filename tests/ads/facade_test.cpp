/*
 * Loads scenes into the fixture's world and checks which Ads object `ads::Ads::instance` points
 * at, and how many AdMob loads have happened by then. Each test first lets the façade from
 * "Splash" start, then brings in a second object and steps the world so that its components start
 * as well. The load counter is read between the two, so comparing it later shows whether the
 * second object did any work of its own.
 */
#include <gtest/gtest.h>

#include "ads/admob.h"
#include "ads/ads.h"
#include "ads/ads_test_util.h"
#include "ads/orvex_ads.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/orvex_sdk.h"

using adstest::AdsWorld;
using adstest::kFrame;

namespace {

// "Splash" holds the façade object; "Selection" holds a copy of it, as every scene may.
class Facade : public AdsWorld {
protected:
    void SetUp() override {
        AdsWorld::SetUp();
        world.registerScene("Splash", [this](platform::World&, std::string&) {
            makeFacade();
            return true;
        });
        world.registerScene("Selection", [this](platform::World&, std::string&) {
            makeFacade(true, "Ads copy");
            return true;
        });
    }
};

TEST_F(Facade, TheFirstFacadeSurvivesEverySceneLoadAndACopyDestroysItself) {
    ASSERT_TRUE(world.loadSceneNow("Splash"));
    EXPECT_EQ(ads::Ads::instance.get(), nullptr) << "set at its start, not at its creation";
    stepFor(1);
    ads::Ads* first = ads::Ads::instance.get();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->admob->interstitial->isLoaded());
    // Holding the shared pointer keeps this ad alive, so a replacement could not land on the same
    // address and pass the comparison below.
    std::shared_ptr<platform::admob::InterstitialAd> loaded = first->admob->interstitial;
    std::string appId = first->admob->appId;
    int loads = platform::admob::state().loads;

    // The second pass loads "Selection" again while the survivor is still there, which creates one
    // more copy to get rid of.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(world.loadSceneNow("Selection"));
        ASSERT_NE(world.find("Ads copy"), nullptr);
        stepFor(1);
        EXPECT_EQ(world.find("Ads copy"), nullptr);
        EXPECT_EQ(ads::Ads::instance.get(), first);
        ASSERT_NE(world.find("Ads"), nullptr);
        EXPECT_EQ(first->admob->interstitial, loaded);
        EXPECT_TRUE(loaded->isLoaded());
        EXPECT_EQ(first->admob->appId, appId);
        EXPECT_EQ(platform::admob::state().loads, loads) << "the copy's adapter started nothing";
    }
}

TEST_F(Facade, ACopyWhoseAdaptersStartFirstStillStartsNothing) {
    ASSERT_TRUE(world.loadSceneNow("Splash"));
    stepFor(1);
    int loads = platform::admob::state().loads;
    // Adapters listed before the façade on the copy's object.
    platform::Object* copy = world.createObject("Reordered copy");
    auto* admob = copy->addComponent<ads::Admob>();
    copy->addComponent<ads::OrvexAds>();
    copy->addComponent<ads::Ads>()->admob = admob;
    // A single frame has to cover both the start of the copy's components and the removal of the
    // object.
    world.step(kFrame);
    EXPECT_EQ(world.find("Reordered copy"), nullptr);
    EXPECT_EQ(platform::admob::state().loads, loads);
}

}  // namespace
