/*
 * Starts the sign-in component in one world and in two successive ones, and reads the games
 * service's counters to see what was repeated. Configuration and activation happen once per run,
 * while each start signs in again. The static `platform` pointer carries this across scene loads.
 */
#include "ads/gpgs_auntication.h"

#include <gtest/gtest.h>

#include "ads/ads_test_util.h"
#include "platform/services/games_services.h"

using adstest::AdsWorld;
using adstest::kFrame;

namespace {

using GPGSAuntication = AdsWorld;

TEST_F(GPGSAuntication, StartedTwiceItConfiguresOnceAndSignsInTwice) {
    world.registerScene("Splash", [](platform::World& w, std::string&) {
        w.createObjectWith<ads::GPGSAuntication>("GPGS");
        return true;
    });
    ASSERT_TRUE(world.loadSceneNow("Splash"));
    world.step(kFrame);
    // One frame starts the component; the login line needs further frames, which the next step
    // supplies.
    EXPECT_TRUE(gameLog.empty()) << "the answer comes later than the start";
    stepFor(1);
    ASSERT_TRUE(world.loadSceneNow("Splash"));
    stepFor(1);

    const platform::games::SdkState& s = platform::games::state();
    EXPECT_EQ(s.initializations, 1);
    EXPECT_EQ(s.activations, 1);
    EXPECT_TRUE(s.debugLog);
    EXPECT_FALSE(s.configuration.savedGames || s.configuration.serverAuthCode || s.configuration.email ||
                 s.configuration.idToken || s.configuration.hidePopups || !s.configuration.scopes.empty());
    EXPECT_EQ(s.authentications, 2);
    EXPECT_EQ(ads::GPGSAuntication::platform.get(), s.active);
    EXPECT_EQ(gameLog, (std::vector<std::string>{"Login Sucessfully", "Login Sucessfully"}));
}

TEST_F(GPGSAuntication, ANewRunConfiguresAgain) {
    {
        platform::World run;
        run.createObjectWith<ads::GPGSAuntication>("GPGS");
        run.step(kFrame);
        EXPECT_TRUE(ads::GPGSAuntication::platform);
    }
    // The pointer empties when the world that set it is destroyed, which is what lets the next
    // world configure afresh.
    EXPECT_FALSE(ads::GPGSAuntication::platform);
    world.makeCurrent();
    world.createObjectWith<ads::GPGSAuntication>("GPGS");
    world.step(kFrame);
    // A count carried over from the first run would read 2 here.
    EXPECT_EQ(platform::games::state().initializations, 1);
}

}  // namespace
