/*
 * Offers cash for a rewarded video. A click goes through the façade's instance to the adapter,
 * which keeps the payment until the reward event; the button is hidden only if the show was
 * started. Each frame then checks whether the hidden button can return.
 */
#include "ads/free_cash_admob.h"

#include "ads/admob.h"
#include "ads/ads.h"
#include "ads/free_cash_button.h"
#include "economy/economy_manager.h"
#include "platform/core/log.h"
#include "platform/services/sdk_runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace ads {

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

// The label is written once, here, while ShowAd reads Cash at the click, so code that changes Cash
// later has to update the label too.
void FreeCashAdmob::onStart() {
    free_cash::showAmount(CashText.get(), Cash);
    timeLeft = TotalTime;
    m_Button = getComponent<platform::Button>();
    if (m_Button) {
        platform::Ref<FreeCashAdmob> self(this);
        m_Button->onClick.addListener([self] {
            if (self) {
                self->ShowAd();
            }
        });
    }
}

void FreeCashAdmob::ShowAd() {
    Admob* admob = Ads::instance ? Ads::instance->admob.get() : nullptr;
    if (!admob) {
        platform::log::warn("ads", "free cash: no ads façade is running, so no video is shown");
        return;
    }
    // Paid once, when the video has been watched to the end; the amount is the one on the button.
    const int32_t cash = Cash;
    // The callback holds only the number, not this button, so with Cash at 500 it adds 500 even if
    // the button has gone by then.
    if (admob->ShowRewardedAdPaying([cash] { economy::EconomyManager::Instance()->AddEarning(cash); })) {
        free_cash::setShown(m_Button.get(), false);
    }
}

void FreeCashAdmob::onFrame() {
    // Back once the next video has loaded (each video is shown once) and none is on screen.
    Admob* admob = Ads::instance ? Ads::instance->admob.get() : nullptr;
    // The enabled test limits this to a hidden button. The on-screen test keeps it hidden while an
    // ad is showing, even if the adapter reports a loaded video.
    if (m_Button && !m_Button->enabled() && admob && admob->rewardedReady() &&
        !world().system<platform::SdkRuntime>().adOnScreen()) {
        ButtonEnable();
    }
}

void FreeCashAdmob::ButtonEnable() {
    free_cash::setShown(m_Button.get(), true);
}

}  // namespace ads
