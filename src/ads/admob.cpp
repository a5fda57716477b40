/*
 * Runs one ad network's ads for the façade. Start-up picks the ids, starts the SDK and loads the
 * first interstitial and rewarded video; from then on the SDK's callbacks drive the rest. Closing
 * an interstitial or a rewarded video loads its successor, while banners are created only when a
 * show asks for them. Callbacks are attached before an ad starts loading and reach this component
 * through a Ref that is tested first. A paying video also passes through onReward_, which is set
 * before the show, taken by the reward event and cleared on closing.
 */
#include "ads/admob.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "ads/orvex_ads.h"
#include "platform/core/chars.h"
#include "platform/core/log.h"

namespace ads {

namespace sdk = platform::admob;
using platform::log::game;

// Turns the amount into log text: 10.0 gives "10", 0.5 gives "0.5" and 1e20 gives "1E+20". NaN and
// the infinities leave early with fixed words, so the number formatting below deals with finite
// values only.
std::string formatRewardAmount(double amount) {
    if (std::isnan(amount)) {
        return "NaN";
    }
    if (std::isinf(amount)) {
        return amount > 0 ? "Infinity" : "-Infinity";
    }
    // Fifteen significant digits, exponent form for very large and very small amounts ("1E+20").
    char text[64];
    // In the general form, 15 digits switch to an exponent from 1e15 upwards and below 0.0001. The
    // longest result, with sign, point and a three-digit exponent, is 22 characters, well within
    // the 64.
    auto result = platform::toChars(text, text + sizeof text, amount, std::chars_format::general, 15);
    // No terminating zero is written, so the end has to come from result.ptr.
    std::string out(text, result.ptr);
    for (char& c : out) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return out;
}

// appId copies appIdTestMode, which works because the header declares appIdTestMode first and
// members are initialised in declaration order. Keep that order. The banner, interstitial and
// video ids start empty and are filled by the registered fields or by test mode.
Admob::Admob()
    : appIdTestMode(sdk::kTestApplicationId),
      bannerIdTestMode(sdk::kTestBannerId),
      interstitialIdTestMode(sdk::kTestInterstitialId),
      rewardedVideoIdTestMode(sdk::kTestRewardedId),
      appId(appIdTestMode) {}

// The surplus test gives the same answer whichever of the two components on the object starts
// first: on the first object the instance is either still empty or this very façade, and on a
// later copy it is the other one. Without a façade the adapter still starts, using its own ids.
void Admob::onStart() {
    ads = getComponent<Ads>();
    // A later copy of the façade object goes at its start; its adapter must not start an SDK.
    if (ads && ads->isSurplusCopy()) {
        return;
    }
    // The ids must be final before the calls below, because initialize and both ad constructors
    // read them there. Banner ids are read later, at each show.
    if (ads && ads->testMode) {
        appId = appIdTestMode;
        bannerOneId = bannerIdTestMode;
        bannerTwoId = bannerIdTestMode;
        bannerThreeId = bannerIdTestMode;
        bannerFourId = bannerIdTestMode;
        smartBannerId = bannerIdTestMode;
        interstitialId = interstitialIdTestMode;
        rewardedVideoId = rewardedVideoIdTestMode;
    }
    sdk::setPauseAppOnBackground(true);
    sdk::initialize(appId);
    RequestInterstitial();
    CreateAndLoadRewardedAd();
}

// Banner, interstitial and rewarded loads all take their request from here, so a change to the
// targeting reaches all three.
sdk::AdRequest Admob::CreateAdRequest() {
    return sdk::AdRequest::Builder()
        .addTestDevice(sdk::kSimulatorDevice)
        .addTestDevice("1007787575CDDBAE3539028971FCBACB")
        .addKeyword("game")
        .setGender(sdk::Gender::Male)
        .setBirthday(sdk::Date{1985, 1, 1})
        .tagForChildDirectedTreatment(false)
        .addExtra("color_bg", "9B30FF")
        .build();
}

// Fills one banner slot with a new, loading view. The slot is passed by reference so that the five
// show methods can share these steps, each with its own member.
void Admob::requestBanner(std::shared_ptr<sdk::BannerView>& slot, const std::string& adUnitId,
                          sdk::AdSize size, sdk::AdPosition position, bool withHandlers) {
    // The old view is destroyed before the slot lets go of it, so a second show replaces the
    // banner instead of adding one. After a hide, this is the second destroy on the same view.
    if (slot) {
        slot->destroy();
    }
    slot = std::make_shared<sdk::BannerView>(adUnitId, size, position);
    // Handlers go on before loadAd, so an early result is not missed. Only banner one asks for
    // them; the other banners load without logging their events.
    if (withHandlers) {
        platform::Ref<Admob> self(this);
        slot->onAdLoaded = [self] {
            if (self) {
                self->HandleAdLoaded();
            }
        };
        slot->onAdFailedToLoad = [self](const std::string& message) {
            if (self) {
                self->HandleAdFailedToLoad(message);
            }
        };
        slot->onAdOpening = [self] {
            if (self) {
                self->HandleAdOpened();
            }
        };
        slot->onAdClosed = [self] {
            if (self) {
                self->HandleAdClosed();
            }
        };
        slot->onAdLeavingApplication = [self] {
            if (self) {
                self->HandleAdLeftApplication();
            }
        };
    }
    slot->loadAd(CreateAdRequest());
}

void Admob::RequestBannerOne() {
    requestBanner(bannerViewOne, bannerOneId, sdk::AdSize::Banner, sdk::AdPosition::Top, true);
}

void Admob::RequestBannerTwo() {
    requestBanner(bannerViewTwo, bannerTwoId, sdk::AdSize::Banner, sdk::AdPosition::TopRight, false);
}

void Admob::RequestBannerThree() {
    requestBanner(bannerViewThree, bannerThreeId, sdk::AdSize::Banner, sdk::AdPosition::BottomLeft, false);
}

void Admob::RequestBannerFour() {
    requestBanner(bannerViewFour, bannerFourId, sdk::AdSize::Banner, sdk::AdPosition::BottomRight, false);
}

void Admob::RequestSmartBanner() {
    requestBanner(smartBannerView, smartBannerId, sdk::AdSize::SmartBanner, sdk::AdPosition::Top, false);
}

// A hide destroys the slot's banner; the slot keeps it until its next show replaces it.
void Admob::HideBannerOne() {
    if (bannerViewOne) {
        bannerViewOne->destroy();
    }
}

void Admob::HideBannerTwo() {
    if (bannerViewTwo) {
        bannerViewTwo->destroy();
    }
}

void Admob::HideBannerThree() {
    if (bannerViewThree) {
        bannerViewThree->destroy();
    }
}

void Admob::HideBannerFour() {
    if (bannerViewFour) {
        bannerViewFour->destroy();
    }
}

void Admob::HideSmartBanner() {
    if (smartBannerView) {
        smartBannerView->destroy();
    }
}

// Replaces the current interstitial, loaded or not, with a fresh one that starts loading. A call
// while one is ready therefore discards it, and ShowInterstitial only logs until the new one has
// loaded.
void Admob::RequestInterstitial() {
    if (interstitial) {
        interstitial->destroy();
    }
    interstitial = std::make_shared<sdk::InterstitialAd>(interstitialId);
    platform::Ref<Admob> self(this);
    interstitial->onAdLoaded = [self] {
        if (self) {
            self->HandleInterstitialLoaded();
        }
    };
    interstitial->onAdFailedToLoad = [self](const std::string& message) {
        if (self) {
            self->HandleInterstitialFailedToLoad(message);
        }
    };
    interstitial->onAdOpening = [self] {
        if (self) {
            self->HandleInterstitialOpened();
        }
    };
    interstitial->onAdClosed = [self] {
        if (self) {
            self->HandleInterstitialClosed();
        }
    };
    interstitial->onAdLeavingApplication = [self] {
        if (self) {
            self->HandleInterstitialLeftApplication();
        }
    };
    interstitial->loadAd(CreateAdRequest());
}

// Shows only an ad that has finished loading; it neither waits nor starts a load. The successor is
// requested in HandleInterstitialClosed.
void Admob::ShowInterstitial() {
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
    } else {
        game("Interstitial is not ready yet");
    }
}

// Puts a new video in place of the old one, which is released through its shared pointer with no
// destroy call. rewardedReady is false from here until the new ad has loaded.
void Admob::CreateAndLoadRewardedAd() {
    rewardedAd = std::make_shared<sdk::RewardedAd>(rewardedVideoId);
    platform::Ref<Admob> self(this);
    rewardedAd->onAdLoaded = [self] {
        if (self) {
            self->HandleRewardedAdLoaded();
        }
    };
    rewardedAd->onAdFailedToLoad = [self](const std::string& message) {
        if (self) {
            self->HandleRewardedAdFailedToLoad(message);
        }
    };
    rewardedAd->onAdOpening = [self] {
        if (self) {
            self->HandleRewardedAdOpening();
        }
    };
    rewardedAd->onAdFailedToShow = [self](const std::string& message) {
        if (self) {
            self->HandleRewardedAdFailedToShow(message);
        }
    };
    rewardedAd->onUserEarnedReward = [self](const sdk::Reward& reward) {
        if (self) {
            self->HandleUserEarnedReward(reward);
        }
    };
    rewardedAd->onAdClosed = [self] {
        if (self) {
            self->HandleRewardedAdClosed();
        }
    };
    rewardedAd->loadAd(CreateAdRequest());
}

bool Admob::rewardedReady() const {
    return rewardedAd && rewardedAd->isLoaded();
}

// True means that the show was started, not that the video was watched. The payment comes later,
// through HandleUserEarnedReward.
bool Admob::ShowRewardedAdPaying(std::function<void()> onReward) {
    if (!rewardedReady()) {
        ShowRewardedAd();  // logs that it is not ready
        return false;
    }
    // Stored before show, so that a reward event finds the callback however soon it arrives.
    onReward_ = std::move(onReward);
    rewardedAd->show();
    return true;
}

// The path without payment: it stores no callback, so it is meant for callers that expect nothing
// back.
void Admob::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->isLoaded()) {
        rewardedAd->show();
    } else {
        game("Rewarded ad is not ready yet");
    }
}

void Admob::HandleAdLoaded() {
    game("HandleAdLoaded event received");
}

void Admob::HandleAdFailedToLoad(const std::string& message) {
    game("HandleFailedToReceiveAd event received with message: " + message);
}

void Admob::HandleAdOpened() {
    game("HandleAdOpened event received");
}
void Admob::HandleAdClosed() {
    game("HandleAdClosed event received");
}
void Admob::HandleAdLeftApplication() {
    game("HandleAdLeftApplication event received");
}
void Admob::HandleInterstitialLoaded() {
    game("HandleInterstitialLoaded event received");
}

// Runs when a load fails, not when a show is asked for, so the load begun in onStart can also lead
// here. Without a façade or its second adapter the failure is only logged.
void Admob::HandleInterstitialFailedToLoad(const std::string& message) {
    if (ads && ads->orvex) {
        ads->orvex->ShowInterstitial();
    }
    game("HandleInterstitialFailedToLoad event received with message: " + message);
}

void Admob::HandleInterstitialOpened() {
    game("HandleInterstitialOpened event received");
}

// An interstitial is used up by one showing, so the next load starts as soon as this one closes.
void Admob::HandleInterstitialClosed() {
    RequestInterstitial();
    game("HandleInterstitialClosed event received");
}

void Admob::HandleInterstitialLeftApplication() {
    game("HandleInterstitialLeftApplication event received");
}
void Admob::HandleRewardedAdLoaded() {
    game("HandleRewardedAdLoaded event received");
}

void Admob::HandleRewardedAdFailedToLoad(const std::string& message) {
    game("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void Admob::HandleRewardedAdOpening() {
    game("HandleRewardedAdOpening event received");
}

void Admob::HandleRewardedAdFailedToShow(const std::string& message) {
    game("HandleRewardedAdFailedToShow event received with message: " + message);
}

void Admob::HandleRewardedAdClosed() {
    game("HandleRewardedAdClosed event received");
    // A video closed early leaves its callback unpaid. Dropping it here keeps the next video from
    // paying for it, and means that a reward has to arrive before the close to count.
    onReward_ = nullptr;
    // A rewarded ad is shown once: the next video needs an ad of its own.
    CreateAndLoadRewardedAd();
}

// An amount of 10 with type "coins" is logged as "10 coins". The amount is only logged; what is
// paid is decided by the stored callback.
void Admob::HandleUserEarnedReward(const sdk::Reward& reward) {
    game("HandleRewardedAdRewarded event received for " + formatRewardAmount(reward.amount) + " " +
         reward.type);
    // The callback is moved out before it runs, so a second reward event for the same video finds
    // nothing to pay, and a callback stored during pay() is not wiped afterwards.
    if (std::function<void()> pay = std::exchange(onReward_, nullptr)) {
        pay();
    }
}

}  // namespace ads
