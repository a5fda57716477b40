#pragma once

#include <cstdint>
#include <string>

#include "platform/core/world.h"

namespace platform {
class Button;
class Label;
}  // namespace platform

namespace ads {

// A button that plays the first network's rewarded video and pays the `Cash` its label shows, once
// for each video watched to the end. It hides while the video runs and comes back once the next
// video has loaded.
class FreeCashAdmob final : public platform::Behaviour {
public:
    FreeCashAdmob();

    int32_t Cash = 0;                          // shown on the label
    platform::Ref<platform::Label> CashText;   // optional, shows Cash
    float TotalTime = 100;                     // not used after set-up
    platform::Ref<platform::Button> m_Button;  // the button of its own object
    std::string placementId;                   // not read
    float timeLeft = 0;                        // not used after set-up

    // The button's click: shows the first network's rewarded video and hides the button meanwhile.
    void ShowAd();
    void ButtonEnable();

    static platform::Reflect<FreeCashAdmob> reflect();

protected:
    // Before the first frame: the label and the click listener.
    void onStart() override;
    // Brings the button back when a video is ready.
    void onFrame() override;
};

}  // namespace ads
