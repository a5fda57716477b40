/*
 * Loads the shipped ads and free-cash prefabs into a test world and checks that references between
 * their components arrive connected. `SetUp` registers the UI types and points the world at the
 * assets folder, which has to happen before `instantiate` reads a prefab. Time is then stepped to
 * see the loaded objects start up and work.
 */
#include <gtest/gtest.h>

#include "ads/ads_test_util.h"
#include "ads/free_cash_admob.h"
#include "ads/free_cash_orvex.h"
#include "platform/scene/assets_folder.h"
#include "platform/scene/scene_files.h"
#include "platform/services/orvex_sdk.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_types.h"

using adstest::AdsWorld;
using adstest::kFrame;

namespace {

class Prefabs : public AdsWorld {
protected:
    // The base class goes first because the lines below use its world.
    void SetUp() override {
        AdsWorld::SetUp();
        platform::registerUiTypes();  // the components and the sprite loader of the buttons
        platform::types().add<platform::RectTransform>();
        platform::types().add<platform::Image>();
        platform::types().add<platform::Button>();
        platform::types().add<platform::Label>();
        platform::scene::setAssetsFolder(world, NY_ASSETS);
    }

    // A function that returns a value cannot use ASSERT, so a failed load is recorded with the
    // loader's message and null is returned. Callers that use the object must check it themselves.
    platform::Object* instantiate(const std::string& path) {
        platform::scene::SceneError error;
        platform::Object* o = platform::scene::instantiatePrefab(world, path, nullptr, &error);
        EXPECT_NE(o, nullptr) << error.message;
        return o;
    }
};

TEST_F(Prefabs, TheAdsPrefabWiresTheFacadeToItsAdapters) {
    platform::Object* o = instantiate("prefabs/ads.json");
    ASSERT_NE(o, nullptr);
    auto* facade = o->getComponent<ads::Ads>();
    ASSERT_NE(facade, nullptr);
    // Compared before any time is stepped, so the references must come from the prefab and not
    // from startup code.
    EXPECT_EQ(facade->admob.get(), o->getComponent<ads::Admob>());
    EXPECT_EQ(facade->orvex.get(), o->getComponent<ads::OrvexAds>());
    EXPECT_TRUE(facade->testMode);
    // Startup and the first ad load need time: the instance, the SDK and the loaded interstitial
    // are checked after it.
    stepFor(1);
    EXPECT_EQ(ads::Ads::instance.get(), facade);
    EXPECT_TRUE(platform::orvex::isInitialized());
    EXPECT_TRUE(facade->admob->interstitial->isLoaded());
}

TEST_F(Prefabs, TheFreeCashButtonsShowTheirAmounts) {
    instantiate("prefabs/ads.json");
    platform::Object* o = instantiate("prefabs/ui/free_cash_buttons.json");
    ASSERT_NE(o, nullptr);
    // The labels are compared after a frame has run, which gives the buttons the chance to write
    // their amounts.
    world.step(kFrame);
    auto* orvex = o->getComponentInChildren<ads::FreeCashOrvex>();
    auto* admob = o->getComponentInChildren<ads::FreeCashAdmob>();
    ASSERT_NE(orvex, nullptr);
    ASSERT_NE(admob, nullptr);
    ASSERT_TRUE(orvex->CashText);
    ASSERT_TRUE(admob->CashText);
    EXPECT_EQ(orvex->CashText->text, std::to_string(orvex->Cash));
    EXPECT_EQ(admob->CashText->text, std::to_string(admob->Cash));
    EXPECT_EQ(orvex->m_Button.get(), orvex->object().getComponent<platform::Button>());
    // The text comparison would also hold for an amount of 0, so this asks for a real one.
    EXPECT_GT(orvex->Cash, 0);
}

}  // namespace
