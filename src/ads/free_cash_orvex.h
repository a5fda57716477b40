#pragma once

#include <cstdint>
#include <string>

#include "platform/core/world.h"
#include "platform/services/orvex_sdk.h"

namespace platform {
class Button;
class Label;
}  // namespace platform

namespace ads {

// A button that plays the second network's rewarded video and pays `Cash` when it was watched to
// the end. The button hides while the video runs and comes back at the end of a cool-down cycle
// of `TotalTime` seconds of game time that runs all the time.
class FreeCashOrvex final : public platform::Behaviour {
public:
    FreeCashOrvex();

    int32_t Cash = 0;                          // paid for one watched video
    platform::Ref<platform::Label> CashText;   // optional, shows Cash
    float TotalTime = 100;                     // seconds of one cool-down cycle
    platform::Ref<platform::Button> m_Button;  // the button of its own object
    std::string placementId;                   // the rewarded placement
    float timeLeft = 0;                        // seconds left in the current cycle

    // The button's click: shows the video and hides the button.
    void ShowAd();

    static platform::Reflect<FreeCashOrvex> reflect();

protected:
    // Before the first frame: the label, the cycle and the click listener.
    void onStart() override;
    // Every frame: the cool-down cycle, on game time.
    void onFrame() override;

private:
    void HandleShowResult(platform::orvex::ShowResult result);
    // Logs the result and pays for a finished video, also when the button's scene is gone.
    static void settle(platform::orvex::ShowResult result, int32_t cash);
};

}  // namespace ads
