/*
 * Passes ad calls from the rest of the game on to the two network adapters and keeps a single
 * façade alive. The first façade to start stores itself in the static instance and is kept across
 * loads; later ones find it there and destroy their own object. Each forwarding method tests its
 * adapter reference first, so a call without that adapter does nothing. Failures and readiness are
 * dealt with in the adapters, and nothing is reported back to the caller.
 */
#include "ads/ads.h"

#include "ads/admob.h"
#include "ads/orvex_ads.h"
#include "platform/store/prefs.h"
#include "progress/keys.h"

namespace ads {

platform::Ref<Ads> Ads::instance;

// Fields and methods are registered under plain strings, hideAdmobBanenrTwo included. Renaming a
// method in C++ alone leaves its registered name as it was, so anything that looks it up by name
// depends on the string.
platform::Reflect<Ads> Ads::reflect() {
    return platform::Reflect<Ads>("Ads")
        .field("admob", &Ads::admob)
        .field("orvex", &Ads::orvex)
        .field("testMode", &Ads::testMode)
        .method("RemoveAds", &Ads::RemoveAds)
        .method("showAdmobBannerOne", &Ads::showAdmobBannerOne)
        .method("hideAdmobBannerOne", &Ads::hideAdmobBannerOne)
        .method("showAdmobBannerTwo", &Ads::showAdmobBannerTwo)
        .method("hideAdmobBanenrTwo", &Ads::hideAdmobBanenrTwo)
        .method("showAdmobBannerThree", &Ads::showAdmobBannerThree)
        .method("hideAdmobBannerThree", &Ads::hideAdmobBannerThree)
        .method("showAdmobBannerFour", &Ads::showAdmobBannerFour)
        .method("hideAdmobBannerFour", &Ads::hideAdmobBannerFour)
        .method("showAdmobSmartBanner", &Ads::showAdmobSmartBanner)
        .method("hideAdmobSmartBanner", &Ads::hideAdmobSmartBanner)
        .method("showAdmobInterstitial", &Ads::showAdmobInterstitial)
        .method("showAdmobRewardedVideo", &Ads::showAdmobRewardedVideo)
        .method("showOrvexInterstitial", &Ads::showOrvexInterstitial)
        .method("showOrvexBanner", &Ads::showOrvexBanner)
        .method("hideOrvexBanner", &Ads::hideOrvexBanner)
        .method("showOrvexRewardedVideo", &Ads::showOrvexRewardedVideo);
}

// False while no façade has started, and false for the instance itself, so the adapters can ask
// before or after this component's own start.
bool Ads::isSurplusCopy() const {
    return instance && instance.get() != this;
}

void Ads::onStart() {
    if (isSurplusCopy()) {
        // The return must follow, or the copy would take over instance just before it goes.
        world().destroy(&object());
        return;
    }
    world().keepAcrossLoads(&object());
    instance = this;
}

// Only stores the flag in the preferences; a banner already on screen is not hidden here.
void Ads::RemoveAds() {
    platform::prefs(world()).setInt(progress::kRemoveAds, 1);
}

// A show creates and loads a new banner each time, so it appears once its load succeeds, not at
// the call.
void Ads::showAdmobBannerOne() {
    if (admob) {
        admob->RequestBannerOne();
    }
}

void Ads::hideAdmobBannerOne() {
    if (admob) {
        admob->HideBannerOne();
    }
}

void Ads::showAdmobBannerTwo() {
    if (admob) {
        admob->RequestBannerTwo();
    }
}

void Ads::hideAdmobBanenrTwo() {
    if (admob) {
        admob->HideBannerTwo();
    }
}

void Ads::showAdmobBannerThree() {
    if (admob) {
        admob->RequestBannerThree();
    }
}

void Ads::hideAdmobBannerThree() {
    if (admob) {
        admob->HideBannerThree();
    }
}

void Ads::showAdmobBannerFour() {
    if (admob) {
        admob->RequestBannerFour();
    }
}

void Ads::hideAdmobBannerFour() {
    if (admob) {
        admob->HideBannerFour();
    }
}

void Ads::showAdmobSmartBanner() {
    if (admob) {
        admob->RequestSmartBanner();
    }
}

void Ads::hideAdmobSmartBanner() {
    if (admob) {
        admob->HideSmartBanner();
    }
}

void Ads::showAdmobInterstitial() {
    if (admob) {
        admob->ShowInterstitial();
    }
}

// Plays the video without a payment. A button that pays calls ShowRewardedAdPaying on the adapter
// directly.
void Ads::showAdmobRewardedVideo() {
    if (admob) {
        admob->ShowRewardedAd();
    }
}

void Ads::showOrvexInterstitial() {
    if (orvex) {
        orvex->ShowInterstitial();
    }
}

void Ads::showOrvexBanner() {
    if (orvex) {
        orvex->ShowBanner();
    }
}

void Ads::hideOrvexBanner() {
    if (orvex) {
        orvex->HideBanner();
    }
}

void Ads::showOrvexRewardedVideo() {}

}  // namespace ads
