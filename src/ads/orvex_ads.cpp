/*
 * Forwards interstitial and banner requests to the ad SDK, which onStart initialises; the banner
 * waits in a routine that polls its placement.
 */
#include "ads/orvex_ads.h"

#include "platform/services/orvex_sdk.h"

namespace ads {

namespace sdk = platform::orvex;

void OrvexAds::onStart() {
    ads = getComponent<Ads>();
    // A surplus copy leaves before initialize, so it does not start the SDK.
    if (ads && ads->isSurplusCopy()) {
        return;
    }
    // Without an Ads component, test mode is on.
    sdk::initialize(gameId, ads ? ads->testMode : true);
}

void OrvexAds::ShowInterstitial() {
    sdk::show();
}

void OrvexAds::ShowBanner() {
    sdk::banner::setPosition(sdk::BannerPosition::BottomCenter);
    startRoutine(ShowBannerWhenReady());
}

void OrvexAds::HideBanner() {
    sdk::banner::hide();
}

void OrvexAds::ShowRewardedVideo() {}

platform::Routine OrvexAds::ShowBannerWhenReady() {
    while (!sdk::isReady(bannerPlacementId)) {
        co_await platform::WaitSeconds{0.5f};
    }
    sdk::banner::show(bannerPlacementId);
}

}  // namespace ads
