#pragma once

#include "platform/core/world.h"

namespace ads {

class Admob;
class OrvexAds;

// The ads façade the rest of the game calls. It sits on one object with its two network adapters;
// the first façade to start is kept across every scene load, and a later copy destroys itself.
class Ads final : public platform::Behaviour {
public:
    platform::Ref<Admob> admob;
    platform::Ref<OrvexAds> orvex;
    bool testMode = true;  // test ads and test ids on both networks

    // The façade in use; empty until the first façade starts.
    static platform::Ref<Ads> instance;

    void RemoveAds();
    void showAdmobBannerOne();
    void hideAdmobBannerOne();
    void showAdmobBannerTwo();
    void hideAdmobBanenrTwo();
    void showAdmobBannerThree();
    void hideAdmobBannerThree();
    void showAdmobBannerFour();
    void hideAdmobBannerFour();
    void showAdmobSmartBanner();
    void hideAdmobSmartBanner();
    void showAdmobInterstitial();
    void showAdmobRewardedVideo();
    void showOrvexInterstitial();
    void showOrvexBanner();
    void hideOrvexBanner();
    // Does nothing: the second network's rewarded video pays only through FreeCashOrvex.
    void showOrvexRewardedVideo();

    // True while another, running façade exists: this one is a later copy that goes at its start.
    bool isSurplusCopy() const;

    static platform::Reflect<Ads> reflect();

protected:
    // Before the first frame: becomes the instance and survives scene loads, or destroys its object.
    void onStart() override;
};

}  // namespace ads
