/*
 * Plays the part of an ad network with test ads: the current ads mode decides whether a load
 * fills, and SdkRuntime shows the ads and runs the delayed work. Each ad object shares a small
 * Life record with its queued callbacks, which reach the ad only through that record and so notice
 * when it is gone. Events reach handlers from work posted to the runtime. A full-screen ad must
 * have loaded before show(), and a successful show uses that load up. Load counts, reward values
 * and the application id live in the current world's SdkState.
 */
#include "platform/services/admob_sdk.h"

#include "platform/core/log.h"

namespace platform::admob {
namespace {

// Why a load fails in the current mode; none when it fills.
std::optional<std::string> loadFailure(const std::string& adUnitId) {
    // An empty ad unit id fails in every mode, so it is tested before the mode.
    if (adUnitId.empty()) {
        return std::string(kInvalidAdUnitMessage);
    }
    switch (adsMode(World::current())) {
        case AdsMode::NoFill:
            return std::string(kNoFillMessage);
        case AdsMode::Fail:
            return std::string(kNetworkErrorMessage);
        case AdsMode::Fill:
        // Slow still fills; this function decides only the outcome, not the wait.
        case AdsMode::Slow:
            break;
    }
    return std::nullopt;
}

// Calls a handler through a copy: the handler may destroy the ad object that holds it.
template <class Fn, class... Args>
void fire(const Fn& handler, Args&&... args) {
    // An event without a listener has an empty handler, which must not be called.
    if (handler) {
        Fn copy = handler;
        copy(std::forward<Args>(args)...);
    }
}

ScreenAnchor anchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return ScreenAnchor::TopCenter;
        case AdPosition::Bottom:
            return ScreenAnchor::BottomCenter;
        case AdPosition::TopLeft:
            return ScreenAnchor::TopLeft;
        case AdPosition::TopRight:
            return ScreenAnchor::TopRight;
        case AdPosition::BottomLeft:
            return ScreenAnchor::BottomLeft;
        case AdPosition::BottomRight:
            return ScreenAnchor::BottomRight;
        case AdPosition::Center:
            return ScreenAnchor::Center;
    }
    // Reached only by a value outside the enum, which is then treated as Top.
    return ScreenAnchor::TopCenter;
}

// A full-screen ad's load: after the network's load time, its loaded or failed event (unless the
// ad is gone by then).
template <class Life>
void postFullScreenLoad(SdkRuntime& runtime, std::shared_ptr<Life> life, const std::string& adUnitId) {
    // Counts attempts, so loads that go on to fail are included.
    ++state().loads;
    // The outcome is fixed when the load is asked for. A change of mode during the wait does not
    // affect it.
    std::optional<std::string> failure = loadFailure(adUnitId);
    runtime.post(SdkRuntime::loadSeconds(), [life, failure] {
        // The callback owns a share of `life`, so the record can be read even after the ad object
        // has been destroyed.
        if (!life->ad || life->destroyed) {
            return;
        }
        if (failure) {
            fire(life->ad->onAdFailedToLoad, *failure);
            return;
        }
        // Set before the event, so a handler may call show() straight away.
        life->loaded = true;
        fire(life->ad->onAdLoaded);
    });
}

}  // namespace

// Returns the builder so calls can be chained. The adding methods append and keep duplicates,
// while the setters replace the earlier value.
AdRequest::Builder& AdRequest::Builder::addTestDevice(std::string device) {
    request_.testDevices.push_back(std::move(device));
    return *this;
}

AdRequest::Builder& AdRequest::Builder::addKeyword(std::string keyword) {
    request_.keywords.push_back(std::move(keyword));
    return *this;
}

AdRequest::Builder& AdRequest::Builder::setGender(Gender value) {
    request_.gender = value;
    return *this;
}

AdRequest::Builder& AdRequest::Builder::setBirthday(Date date) {
    request_.birthday = date;
    return *this;
}

AdRequest::Builder& AdRequest::Builder::tagForChildDirectedTreatment(bool value) {
    request_.childDirected = value;
    return *this;
}

// A repeated key adds a second pair and leaves the first in place.
AdRequest::Builder& AdRequest::Builder::addExtra(std::string key, std::string value) {
    request_.extras.emplace_back(std::move(key), std::move(value));
    return *this;
}

// Looked up on each call instead of being stored, so it follows whichever world is current.
SdkState& state() {
    return World::current().system<SdkState>();
}

void setPauseAppOnBackground(bool pause) {
    state().pauseAppOnBackground = pause;
}

void initialize(std::string_view applicationId) {
    SdkState& s = state();
    // A refused call leaves the state as it was, including an earlier successful initialisation.
    if (applicationId.empty()) {
        log::warn("ads", "first network: initialise refused, the application id is empty");
        return;
    }
    s.initialized = true;
    // Copied because the view may point at text that does not outlive the call.
    s.applicationId = std::string(applicationId);
    log::info("ads", "first network: initialised (test ads only)");
}

// ---- Banner ----

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position),
      runtime_(&sdkRuntime()),
      life_(std::make_shared<Life>()) {
    // Queued callbacks hold `life` and never `this`, so this pointer is their only way to the
    // view.
    life_->view = this;
}

BannerView::~BannerView() {
    destroy();
    // Callbacks still waiting keep the record alive and stop when they read this null.
    life_->view = nullptr;
}

void BannerView::loadAd(const AdRequest& request) {
    SdkRuntime* runtime = runtime_.get();
    // With the runtime gone or the view destroyed, the request is dropped and no event follows.
    if (!runtime || life_->destroyed) {
        return;
    }
    lastRequest_ = request;
    ++state().loads;
    std::optional<std::string> failure = loadFailure(adUnitId_);
    // Local copies let the callback capture the record and the runtime reference without capturing
    // `this`.
    std::shared_ptr<Life> life = life_;
    Ref<SdkRuntime> rt = runtime_;
    runtime->post(SdkRuntime::loadSeconds(), [life, rt, failure] {
        BannerView* view = life->view;
        if (!view || life->destroyed || !rt) {
            return;
        }
        if (failure) {
            fire(view->onAdFailedToLoad, *failure);
            return;
        }
        // An id of 0 means no banner yet. A second successful load keeps the banner already there
        // and only reports onAdLoaded again.
        if (life->bannerId == 0) {
            VisibleBanner banner;
            banner.label =
                view->size_ == AdSize::SmartBanner ? "Test ad: smart banner" : "Test ad: banner 320x50";
            banner.widthPixels = view->size_ == AdSize::SmartBanner ? 0 : 320;
            banner.heightPixels = 50;
            banner.anchor = anchorOf(view->position_);
            // A tap opens the advertiser's page: opened, left the app, then back and closed.
            life->bannerId = rt->addBanner(banner, [life, rt] {
                if (!rt) {
                    return;
                }
                // Each event is posted separately and checks the view again, because the handler
                // of one may destroy the view before the next runs.
                for (auto member : {&BannerView::onAdOpening, &BannerView::onAdLeavingApplication,
                                    &BannerView::onAdClosed}) {
                    rt->post(0, [life, member] {
                        if (life->view && !life->destroyed) {
                            fire(life->view->*member);
                        }
                    });
                }
            });
        }
        fire(view->onAdLoaded);
    });
}

void BannerView::destroy() {
    // Makes a second call harmless, which the destructor relies on after an explicit destroy().
    // The flag is never cleared, so a destroyed view cannot load again.
    if (life_->destroyed) {
        return;
    }
    life_->destroyed = true;
    if (life_->bannerId != 0) {
        if (SdkRuntime* runtime = runtime_.get()) {
            runtime->removeBanner(life_->bannerId);
        }
        life_->bannerId = 0;
    }
}

// ---- Interstitial ----

InterstitialAd::InterstitialAd(std::string adUnitId)
    : adUnitId_(std::move(adUnitId)), runtime_(&sdkRuntime()), life_(std::make_shared<Life>()) {
    life_->ad = this;
}

InterstitialAd::~InterstitialAd() {
    destroy();
    life_->ad = nullptr;
}

void InterstitialAd::loadAd(const AdRequest& request) {
    SdkRuntime* runtime = runtime_.get();
    if (!runtime || life_->destroyed) {
        return;
    }
    lastRequest_ = request;
    postFullScreenLoad(*runtime, life_, adUnitId_);
}

void InterstitialAd::show() {
    SdkRuntime* runtime = runtime_.get();
    if (!runtime || life_->destroyed) {
        return;
    }
    // Covers a load still waiting, a failed one and one already used by an earlier show.
    if (!life_->loaded) {
        log::warn("ads", "first network: interstitial shown before it loaded");
        return;
    }
    // No event is sent here, only a log line. The ad stays loaded, so show() can work once the
    // mode changes.
    if (adsMode(World::current()) == AdsMode::Fail) {
        log::warn("ads", "first network: interstitial failed to show");
        return;
    }
    std::shared_ptr<Life> life = life_;
    Ref<SdkRuntime> rt = runtime_;
    // Taking a pointer to the member lets one lambda serve all three events. The handler is read
    // when the posted work runs, so one assigned after show() is still called.
    auto deliver = [life, rt](std::function<void()> InterstitialAd::*member) {
        if (rt) {
            rt->post(0, [life, member] {
                if (life->ad && !life->destroyed) {
                    fire(life->ad->*member);
                }
            });
        }
    };
    bool shown = runtime->showAd(
        "Test ad: interstitial", false, false,
        [life, deliver](AdEnd) {
            // Cleared before the closed event, so a handler that calls destroy() does not try to
            // drop an ad that has already ended.
            life->onScreen = 0;
            deliver(&InterstitialAd::onAdClosed);
        },
        [deliver] { deliver(&InterstitialAd::onAdLeavingApplication); });
    if (!shown) {
        log::warn("ads", "first network: interstitial not shown, another ad is on screen");
        return;
    }
    // One load pays for one show, so the next needs another loadAd().
    life_->loaded = false;
    // Read only after showAd() succeeded, since the pointer is used without a null test.
    life_->onScreen = runtime->adOnScreen()->id;
    deliver(&InterstitialAd::onAdOpening);
}

void InterstitialAd::destroy() {
    if (life_->destroyed) {
        return;
    }
    // Set before the ad is dropped, so events already queued or posted by the drop are not
    // delivered.
    life_->destroyed = true;
    life_->loaded = false;
    if (life_->onScreen != 0) {
        if (SdkRuntime* runtime = runtime_.get()) {
            runtime->dropAd(life_->onScreen);
        }
        life_->onScreen = 0;
    }
}

// ---- Rewarded ----

RewardedAd::RewardedAd(std::string adUnitId)
    : adUnitId_(std::move(adUnitId)), runtime_(&sdkRuntime()), life_(std::make_shared<Life>()) {
    life_->ad = this;
}

RewardedAd::~RewardedAd() {
    // This class has no destroy(), so the destructor itself takes a running ad off the screen.
    // Clearing the pointer afterwards silences callbacks still in the queue.
    if (life_->onScreen != 0) {
        if (SdkRuntime* runtime = runtime_.get()) {
            runtime->dropAd(life_->onScreen);
        }
    }
    life_->ad = nullptr;
}

void RewardedAd::loadAd(const AdRequest& request) {
    SdkRuntime* runtime = runtime_.get();
    if (!runtime) {
        return;
    }
    lastRequest_ = request;
    postFullScreenLoad(*runtime, life_, adUnitId_);
}

void RewardedAd::show() {
    SdkRuntime* runtime = runtime_.get();
    if (!runtime) {
        return;
    }
    if (!life_->loaded) {
        log::warn("ads", "first network: rewarded ad shown before it loaded");
        return;
    }
    std::shared_ptr<Life> life = life_;
    Ref<SdkRuntime> rt = runtime_;
    // Failures are posted like the other events, so the handler does not run from a direct call
    // inside show().
    auto failToShow = [life, rt](std::string message) {
        if (rt) {
            rt->post(0, [life, message] {
                if (life->ad) {
                    fire(life->ad->onAdFailedToShow, message);
                }
            });
        }
    };
    // Both failures to show leave `loaded` set, so the same ad can be tried again without a new
    // load.
    if (adsMode(World::current()) == AdsMode::Fail) {
        failToShow(kShowFailedMessage);
        return;
    }
    // Copied at show time, so changing the configured reward while the ad runs does not alter what
    // this one pays.
    Reward reward{state().rewardAmount, state().rewardType};
    bool shown = runtime->showAd("Test ad: rewarded video", true, true, [life, rt, reward](AdEnd end) {
        life->onScreen = 0;
        if (!rt) {
            return;
        }
        // An ad watched to its end posts onUserEarnedReward and then onAdClosed. Any other ending
        // posts onAdClosed alone.
        if (end == AdEnd::Finished) {
            rt->post(0, [life, reward] {
                if (life->ad) {
                    fire(life->ad->onUserEarnedReward, reward);
                }
            });
        }
        rt->post(0, [life] {
            if (life->ad) {
                fire(life->ad->onAdClosed);
            }
        });
    });
    if (!shown) {
        failToShow(kAlreadyShowingMessage);
        return;
    }
    // Done only once the ad is really on screen, and from then on another show() needs a new load.
    life_->loaded = false;
    life_->onScreen = runtime->adOnScreen()->id;
    rt->post(0, [life] {
        if (life->ad) {
            fire(life->ad->onAdOpening);
        }
    });
}

}  // namespace platform::admob
