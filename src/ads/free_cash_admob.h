#pragma once

#include <cstdint>
#include <string>

#include "platform/core/world.h"

namespace platform {
class Button;
class Label;
}  // namespace platform

namespace ads {

// A button that plays the first network's rewarded video. It shows `Cash` on its label but pays
// nothing; the button hides while the video runs and comes back 60 s of game time after the press.
class FreeCashAdmob final : public platform::Behaviour {
public:
    FreeCashAdmob();

    int32_t Cash = 0;                          // shown on the label
    platform::Ref<platform::Label> CashText;   // optional, shows Cash
    float TotalTime = 100;                     // not used after set-up
    platform::Ref<platform::Button> m_Button;  // the button of its own object
    std::string placementId;                   // not read
    float timeLeft = 0;                        // not used after set-up

    // The button's click: shows the first network's rewarded video and hides the button for 60 s.
    void ShowAd();
    void ButtonEnable();

    static platform::Reflect<FreeCashAdmob> reflect();

protected:
    // Before the first frame: the label and the click listener.
    void onStart() override;
};

}  // namespace ads
