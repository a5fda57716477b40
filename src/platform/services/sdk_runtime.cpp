/*
 * Queues delayed callbacks, holds at most one full-screen ad and keeps a list of banners. SDK code
 * posts work and shows ads; onAnimate then works in a fixed order: automatic finish, Escape
 * handling, due callbacks. Endings by button, script line, key or timeout all pass through endAd,
 * while dropAd clears the ad without telling its owner. Ads and banners draw their ids from one
 * counter that starts at 1, which leaves 0 free to mean none.
 */
#include "platform/services/sdk_runtime.h"

#include <algorithm>

#include "platform/core/log.h"

namespace platform {

SdkRuntime::SdkRuntime(World& world) : world_(world) {}

double SdkRuntime::now() const {
    return world_.time().unscaledTime;
}

float SdkRuntime::loadSeconds() {
    return adsMode(World::current()) == AdsMode::Slow ? kSlowAdLoadSeconds : kAdLoadSeconds;
}

void SdkRuntime::post(float delaySeconds, std::function<void()> fire) {
    pending_.push_back(Pending{now() + std::max(0.0f, delaySeconds), world_.time().frameCount, nextOrder_++,
                               std::move(fire)});
}

bool SdkRuntime::showAd(std::string label, bool video, bool rewarded, std::function<void(AdEnd)> onEnd,
                        std::function<void()> onClick) {
    if (onScreen_) {
        return false;
    }
    // The reward flag survives only on a video: an ad shown with video false and rewarded true is
    // stored as not rewarded, so Escape can close it.
    onScreen_ = AdOnScreen{nextId_++, std::move(label), video, video && rewarded, now()};
    onEnd_ = std::move(onEnd);
    onClick_ = std::move(onClick);
    return true;
}

void SdkRuntime::dropAd(uint64_t id) {
    // The id must match, so an owner holding the id of an ad that already ended cannot take down a
    // later one.
    if (onScreen_ && onScreen_->id == id) {
        onScreen_.reset();
        onEnd_ = nullptr;
        onClick_ = nullptr;
    }
}

float SdkRuntime::adSecondsLeft() const {
    if (!onScreen_ || autoFinishSeconds <= 0) {
        return 0;
    }
    // With 5 seconds allowed, an ad shown at 10.0 has 3 left at 12.0 and 0 from 15.0 on.
    return std::max(0.0f, autoFinishSeconds - static_cast<float>(now() - onScreen_->shownAt));
}

uint64_t SdkRuntime::addBanner(VisibleBanner banner, std::function<void()> onClick) {
    banner.id = nextId_++;
    banners_.push_back(banner);
    bannerClicks_.emplace_back(banner.id, std::move(onClick));
    return banner.id;
}

void SdkRuntime::removeBanner(uint64_t id) {
    std::erase_if(banners_, [id](const VisibleBanner& b) { return b.id == id; });
    std::erase_if(bannerClicks_, [id](const auto& c) { return c.first == id; });
}

bool SdkRuntime::clickBanner(uint64_t id) {
    for (auto& [bannerId, onClick] : bannerClicks_) {
        if (bannerId == id) {
            if (onClick) {
                // Runs a copy, because the callback may remove its own banner and so destroy the
                // stored function while it is running.
                std::function<void()> fn = onClick;
                fn();
            }
            return true;
        }
    }
    return false;
}

void SdkRuntime::endAd(AdEnd end) {
    // The callback is moved out and the ad cleared before the call, so the callback can show the
    // next ad. Clearing afterwards would wipe that new ad.
    std::function<void(AdEnd)> onEnd = std::move(onEnd_);
    onScreen_.reset();
    onEnd_ = nullptr;
    onClick_ = nullptr;
    if (onEnd) {
        onEnd(end);
    }
}

// A video that played to its end has already finished by itself, so closing one is skipping it.
bool SdkRuntime::closeAd() {
    return skipAd();
}

bool SdkRuntime::skipAd() {
    if (!onScreen_) {
        return false;
    }
    endAd(onScreen_->video ? AdEnd::Skipped : AdEnd::Closed);
    return true;
}

bool SdkRuntime::finishAd() {
    if (!onScreen_) {
        return false;
    }
    endAd(AdEnd::Finished);
    return true;
}

bool SdkRuntime::clickAd() {
    if (!onScreen_) {
        return false;
    }
    if (onClick_) {
        std::function<void()> fn = onClick_;
        fn();
    }
    return true;
}

void SdkRuntime::onAnimate() {
    if (onScreen_ && autoFinishSeconds > 0 && adSecondsLeft() <= 0) {
        endAd(AdEnd::Finished);
    }
    // Escape closes the ad, but only a press made while it is up: the key that opened the ad (a
    // pause) does not close it on its release. A rewarded video is closed only by its button,
    // which skips the reward.
    const Input& input = world_.input();
    // False in the first frame an ad is seen here, so the Escape press that opened it does not arm
    // the close.
    const bool upBefore = onScreen_ && onScreen_->id == adSeenLastFrame_;
    if (!onScreen_ || onScreen_->rewarded) {
        escapeForAd_ = false;
    } else if ((input.pressed(Key::Escape) || input.pressed(Key::Back)) && upBefore) {
        escapeForAd_ = true;
    } else if (escapeForAd_ && input.backReleased()) {
        escapeForAd_ = false;
        closeAd();
    }
    adSeenLastFrame_ = onScreen_ ? onScreen_->id : 0;
    // Due callbacks in order; a callback may post more, which wait for a later frame.
    int64_t frame = world_.time().frameCount;
    double t = now();
    // Due entries leave the queue before any of them fires: a callback that posts would otherwise
    // change the vector being walked. The frame test makes even a zero delay wait for a later
    // frame, and the tiny tolerance absorbs rounding in the due time.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->postedFrame < frame && it->due <= t + 1e-9) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Pending& p : due) {
        p.fire();
    }
}

SdkRuntime& sdkRuntime() {
    return World::current().system<SdkRuntime>();
}

bool closeAd() {
    return sdkRuntime().closeAd();
}
bool skipAd() {
    return sdkRuntime().skipAd();
}
bool finishAd() {
    return sdkRuntime().finishAd();
}

}  // namespace platform
