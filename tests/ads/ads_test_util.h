#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/admob.h"
#include "ads/ads.h"
#include "ads/orvex_ads.h"
#include "ads/register_types.h"
#include "economy/register_types.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/ads_mode.h"
#include "platform/services/sdk_runtime.h"
#include "platform/store/prefs.h"

namespace adstest {

constexpr float kFrame = 1.0f / 60.0f;

// A fresh world, an empty store, fill mode, and the game's log lines in order.
class AdsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        ads::registerAdsTypes();
        economy::registerEconomyTypes();
        platform::log::setStderr(false);
        sink_ = platform::log::addSink([this](const platform::log::Line& line) {
            if (line.category == "game") {
                gameLog.push_back(line.message);
            }
        });
    }
    void TearDown() override {
        platform::log::removeSink(sink_);
        platform::log::setStderr(true);
    }

public:
    // Steps the current world frame by frame for `seconds` of unscaled time.
    void stepFor(float seconds) {
        int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            platform::World::current().step(kFrame);
        }
    }

    // The façade object as the prefab builds it: Ads, Admob and OrvexAds on one object, in the
    // current world.
    ads::Ads* makeFacade(bool testMode = true, const std::string& name = "Ads") {
        platform::Object* o = platform::World::current().createObject(name);
        auto* facade = o->addComponent<ads::Ads>();
        auto* admob = o->addComponent<ads::Admob>();
        auto* orvex = o->addComponent<ads::OrvexAds>();
        facade->admob = admob;
        facade->orvex = orvex;
        facade->testMode = testMode;
        orvex->gameId = "1234567";
        return facade;
    }

    int count(const std::string& line) const {
        return static_cast<int>(std::count(gameLog.begin(), gameLog.end(), line));
    }
    bool logged(const std::string& line) const { return count(line) > 0; }

    platform::SdkRuntime& runtime() { return platform::sdkRuntime(); }

    platform::World world;
    std::vector<std::string> gameLog;

private:
    int sink_ = 0;
};

}  // namespace adstest
