/*
 * Plays a rewarded video from a button press and takes the button off the screen for a fixed
 * pause. onStart prints the amount and wires the click to ShowAd, which asks the ad façade for the
 * video, hides the button and schedules its return. Nothing here listens for the video's result,
 * so the return depends on the delay alone.
 */
#include "ads/free_cash_admob.h"

#include "ads/admob.h"
#include "ads/ads.h"
#include "ads/free_cash_button.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace ads {

namespace {
constexpr float kComeBackSeconds = 60;
}  // namespace

FreeCashAdmob::FreeCashAdmob() : placementId("rewardedVideo") {}

platform::Reflect<FreeCashAdmob> FreeCashAdmob::reflect() {
    return platform::Reflect<FreeCashAdmob>("FreeCashAdmob")
        .field("Cash", &FreeCashAdmob::Cash)
        .field("CashText", &FreeCashAdmob::CashText)
        .field("TotalTime", &FreeCashAdmob::TotalTime)
        .field("m_Button", &FreeCashAdmob::m_Button)
        .field("timeLeft", &FreeCashAdmob::timeLeft)
        .method("ShowAd", &FreeCashAdmob::ShowAd)
        .method("ButtonEnable", &FreeCashAdmob::ButtonEnable);
}

void FreeCashAdmob::onStart() {
    free_cash::showAmount(CashText.get(), Cash);
    timeLeft = TotalTime;
    m_Button = getComponent<platform::Button>();
    if (m_Button) {
        // The listener tests its Ref before the call, so a click that arrives after this component
        // is gone does nothing.
        platform::Ref<FreeCashAdmob> self(this);
        m_Button->onClick.addListener([self] {
            if (self) {
                self->ShowAd();
            }
        });
    }
}

void FreeCashAdmob::ShowAd() {
    if (Ads::instance && Ads::instance->admob) {
        Ads::instance->admob->ShowRewardedAd();
    } else {
        platform::log::warn("ads", "free cash: no ads façade is running, so no video is shown");
    }
    free_cash::setShown(m_Button.get(), false);
    // The string must match the name given to method() in reflect(); rename both together.
    invoke("ButtonEnable", kComeBackSeconds);
}

void FreeCashAdmob::ButtonEnable() {
    free_cash::setShown(m_Button.get(), true);
}

}  // namespace ads
