#pragma once

#include <string>

#include "ads/ads.h"

namespace ads {

// The adapter for the second ad network: it starts the network's SDK, shows its interstitial when
// asked and its banner once the banner placement is ready.
class OrvexAds final : public platform::Behaviour {
public:
    platform::Ref<Ads> ads;
    std::string gameId;  // the game's id with the network, decimal digits; a setting of the scene
    std::string bannerPlacementId = "bannerPlacement";
    std::string rewardedPlacementId = "rewardedVideo";  // read by nothing: free cash has its own

    // The network's default placement; no readiness test and nobody hears the result.
    void ShowInterstitial();
    // Puts the banner at the bottom centre and shows it as soon as its placement is ready.
    void ShowBanner();
    void HideBanner();
    // Does nothing: the second network's rewarded video pays only through FreeCashOrvex.
    void ShowRewardedVideo();

    static auto reflect() {
        return platform::Reflect<OrvexAds>("OrvexAds")
            .field("ads", &OrvexAds::ads)
            .field("gameId", &OrvexAds::gameId)
            .field("bannerPlacementId", &OrvexAds::bannerPlacementId)
            .field("rewardedPlacementId", &OrvexAds::rewardedPlacementId)
            .method("ShowInterstitial", &OrvexAds::ShowInterstitial)
            .method("ShowBanner", &OrvexAds::ShowBanner)
            .method("HideBanner", &OrvexAds::HideBanner)
            .method("ShowRewardedVideo", &OrvexAds::ShowRewardedVideo);
    }

protected:
    // Before the first frame: starts the SDK with the game id, in the façade's test mode.
    void onStart() override;

private:
    // Asks every 0.5 s of game time until the banner placement is ready, then shows the banner.
    platform::Routine ShowBannerWhenReady();
};

}  // namespace ads
