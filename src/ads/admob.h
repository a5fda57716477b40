#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/ads.h"
#include "platform/services/admob_sdk.h"

namespace ads {

// The adapter for the first ad network: it starts the network's SDK, keeps one interstitial and one
// rewarded video loaded, shows up to four fixed banners and a full-width one, and writes every ad
// event to the debug log. A failed interstitial load shows the second network's interstitial.
class Admob final : public platform::Behaviour {
public:
    Admob();

    platform::Ref<Ads> ads;
    // The network's public test ids, used instead of the ids below while the façade is in test mode.
    std::string appIdTestMode;
    std::string bannerIdTestMode;
    std::string interstitialIdTestMode;
    std::string rewardedVideoIdTestMode;
    // The game's ids with the network; settings of the scene.
    std::string appId;
    std::string bannerOneId;
    std::string bannerTwoId;
    std::string bannerThreeId;
    std::string bannerFourId;
    std::string smartBannerId;
    std::string interstitialId;
    std::string rewardedVideoId;
    std::shared_ptr<platform::admob::BannerView> bannerViewOne;
    std::shared_ptr<platform::admob::BannerView> bannerViewTwo;
    std::shared_ptr<platform::admob::BannerView> bannerViewThree;
    std::shared_ptr<platform::admob::BannerView> bannerViewFour;
    std::shared_ptr<platform::admob::BannerView> smartBannerView;
    std::shared_ptr<platform::admob::InterstitialAd> interstitial;
    std::shared_ptr<platform::admob::RewardedAd> rewardedAd;

    void RequestBannerOne();
    void RequestBannerTwo();
    void RequestBannerThree();
    void RequestBannerFour();
    void RequestSmartBanner();
    void HideBannerOne();
    void HideBannerTwo();
    void HideBannerThree();
    void HideBannerFour();
    void HideSmartBanner();
    void RequestInterstitial();
    void ShowInterstitial();
    void CreateAndLoadRewardedAd();
    void ShowRewardedAd();
    // Shows the rewarded video, and runs `onReward` once if it is watched to the end (a free-cash
    // button pays its amount so). False, running nothing, when no video is loaded.
    bool ShowRewardedAdPaying(std::function<void()> onReward);
    // A rewarded video is loaded and can be shown.
    bool rewardedReady() const;

    // The SDK's events.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward(const platform::admob::Reward& reward);

    static auto reflect() {
        return platform::Reflect<Admob>("Admob")
            .field("ads", &Admob::ads)
            .field("appId", &Admob::appId)
            .field("bannerOneId", &Admob::bannerOneId)
            .field("bannerTwoId", &Admob::bannerTwoId)
            .field("bannerThreeId", &Admob::bannerThreeId)
            .field("bannerFourId", &Admob::bannerFourId)
            .field("smartBannerId", &Admob::smartBannerId)
            .field("interstitialId", &Admob::interstitialId)
            .field("rewardedVideoId", &Admob::rewardedVideoId)
            .method("RequestBannerOne", &Admob::RequestBannerOne)
            .method("RequestBannerTwo", &Admob::RequestBannerTwo)
            .method("RequestBannerThree", &Admob::RequestBannerThree)
            .method("RequestBannerFour", &Admob::RequestBannerFour)
            .method("RequestSmartBanner", &Admob::RequestSmartBanner)
            .method("HideBannerOne", &Admob::HideBannerOne)
            .method("HideBannerTwo", &Admob::HideBannerTwo)
            .method("HideBannerThree", &Admob::HideBannerThree)
            .method("HideBannerFour", &Admob::HideBannerFour)
            .method("HideSmartBanner", &Admob::HideSmartBanner)
            .method("RequestInterstitial", &Admob::RequestInterstitial)
            .method("ShowInterstitial", &Admob::ShowInterstitial)
            .method("CreateAndLoadRewardedAd", &Admob::CreateAndLoadRewardedAd)
            .method("ShowRewardedAd", &Admob::ShowRewardedAd);
    }

protected:
    // Before the first frame: test ids in test mode, SDK start, the first interstitial and video.
    void onStart() override;

private:
    platform::admob::AdRequest CreateAdRequest();
    void requestBanner(std::shared_ptr<platform::admob::BannerView>& slot, const std::string& adUnitId,
                       platform::admob::AdSize size, platform::admob::AdPosition position, bool withHandlers);

    std::function<void()> onReward_;  // what the video on screen pays when watched to the end, once
};

// The reward amount as the log shows it: the shortest text that reads back as the same number.
std::string formatRewardAmount(double amount);

}  // namespace ads
