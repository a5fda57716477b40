#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_test_util.h"
#include "gameplay/register_types.h"
#include "menus/register_types.h"
#include "platform/services/analytics.h"
#include "platform/services/links.h"
#include "platform/ui/register_types.h"

namespace menustest {

// A world with the ads façade running (as the splash leaves it), an empty store, and a "Game Play"
// scene that only records that it was loaded.
class MenuWorld : public adstest::AdsWorld {
protected:
    void SetUp() override {
        AdsWorld::SetUp();
        platform::registerUiTypes();
        gameplay::registerGameplayTypes();
        menus::registerMenusTypes();
        platform::clearOpenedLinks();
        world.makeCurrent();
        ads::Ads* facade = makeFacade();
        world.keepAcrossLoads(&facade->object());
        stepFor(1);
        world.registerScene("Game Play", [this](platform::World& w, std::string&) {
            w.createObject("Level Scene");
            ++gamePlayLoads;
            return true;
        });
    }

    // Builds the scene "Selection" with `build` and loads it.
    void load(std::function<void(platform::World&)> build) {
        world.registerScene("Selection", [build](platform::World& w, std::string&) {
            build(w);
            return true;
        });
        ASSERT_TRUE(world.loadSceneNow("Selection"));
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.step(adstest::kFrame);
        }
    }

    platform::Object* hidden(platform::World& w, const std::string& name,
                             platform::Object* parent = nullptr) {
        platform::Object* o = w.createObject(name, parent);
        o->setActive(false);
        return o;
    }

    // What the store holds, as "key=value" lines in key order.
    std::vector<std::string> stored() {
        std::vector<std::string> out;
        for (const auto& e : platform::prefs(world).list()) {
            out.push_back(
                e.key + "=" +
                (e.kind == platform::Prefs::Kind::Int ? std::to_string(e.intValue) : e.stringValue));
        }
        return out;
    }

    int gamePlayLoads = 0;
};

}  // namespace menustest
