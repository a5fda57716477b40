/*
 * Takes a rewarded video from the button press to the payment of the cash. A click reaches ShowAd,
 * which hands the SDK a callback; the result then goes to settle, by way of HandleShowResult while
 * the component still exists. Separately, onFrame counts timeLeft down and shows the button at the
 * end of each cycle, whatever the video is doing.
 */
#include "ads/free_cash_orvex.h"

#include "ads/free_cash_button.h"
#include "economy/economy_manager.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace ads {

namespace sdk = platform::orvex;

FreeCashOrvex::FreeCashOrvex() : placementId("rewardedVideo") {}

platform::Reflect<FreeCashOrvex> FreeCashOrvex::reflect() {
    return platform::Reflect<FreeCashOrvex>("FreeCashOrvex")
        .field("Cash", &FreeCashOrvex::Cash)
        .field("CashText", &FreeCashOrvex::CashText)
        .field("TotalTime", &FreeCashOrvex::TotalTime)
        .field("m_Button", &FreeCashOrvex::m_Button)
        .field("timeLeft", &FreeCashOrvex::timeLeft)
        .method("ShowAd", &FreeCashOrvex::ShowAd);
}

void FreeCashOrvex::onStart() {
    free_cash::showAmount(CashText.get(), Cash);
    timeLeft = TotalTime;
    m_Button = getComponent<platform::Button>();
    if (m_Button) {
        platform::Ref<FreeCashOrvex> self(this);
        m_Button->onClick.addListener([self] {
            if (self) {
                self->ShowAd();
            }
        });
    }
}

void FreeCashOrvex::onFrame() {
    // A press does not restart the cycle: with timeLeft at 30 the button is back after about 30 s,
    // even if TotalTime is 100.
    timeLeft -= world().time().deltaTime;
    if (timeLeft < 0) {
        free_cash::setShown(m_Button.get(), true);
        timeLeft = TotalTime;
    }
}

void FreeCashOrvex::ShowAd() {
    platform::Ref<FreeCashOrvex> self(this);
    sdk::ShowOptions options;
    // Cash is copied at the press because the callback can outlive the component. While the
    // component lives, the value it holds when the result arrives is paid instead.
    options.resultCallback = [self, cash = Cash](sdk::ShowResult result) {
        if (self) {
            self->HandleShowResult(result);
        } else {
            settle(result, cash);
        }
    };
    sdk::show(placementId, std::move(options));
    free_cash::setShown(m_Button.get(), false);
}

void FreeCashOrvex::HandleShowResult(sdk::ShowResult result) {
    settle(result, Cash);
}

void FreeCashOrvex::settle(sdk::ShowResult result, int32_t cash) {
    switch (result) {
        case sdk::ShowResult::Failed:
            platform::log::game("Video Failed");
            break;
        case sdk::ShowResult::Skipped:
            platform::log::game("Video Skipped");
            break;
        // This is the one result that reaches AddEarning; the other two are just logged.
        case sdk::ShowResult::Finished:
            platform::log::game("Video Finished");
            economy::EconomyManager::Instance()->AddEarning(cash);
            break;
    }
}

}  // namespace ads
