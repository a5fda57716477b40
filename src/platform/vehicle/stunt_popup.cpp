/*
 * Watches the score of the driven vehicle's StuntDetector and shows each rise as a popup.
 * onLateFrame keeps the detector it found until that is gone or inactive, and hands the gain since
 * lastScore_ to show. show writes the texts and sets age_ back to zero; the rest of onLateFrame
 * then derives scale, fade and hiding from age_ alone.
 */
#include "platform/vehicle/stunt_popup.h"

#include <cmath>
#include <cstdio>

#include "platform/core/object.h"
#include "platform/ui/label.h"
#include "platform/vehicle/stunt_detector.h"
#include "platform/vehicle/vehicle_finder.h"

namespace platform::vehicle {
namespace {

constexpr float kPopSeconds = 0.18f;   // s of the pop from large to its size
constexpr float kPopScale = 1.6f;      // how large it starts
constexpr float kFadeSeconds = 0.45f;  // s of the fade at the end

}  // namespace

std::string StuntPopup::line(const std::string& name, float points) {
    float whole = std::isfinite(points) ? std::round(std::clamp(points, 0.0f, 2.0e9f)) : 0.0f;
    return name + " +" + std::to_string(static_cast<int64_t>(whole));
}

void StuntPopup::onStart() {
    if (popup) {
        popup->setActive(false);
    }
}

void StuntPopup::onLateFrame() {
    StuntDetector* stunts = stunts_.get();
    if (!stunts || !stunts->isActiveAndEnabled()) {
        Ref<VehicleRoot> vehicle;
        VehicleRoot* v = drivenVehicle(world(), vehicle);
        stunts = v ? v->object().getComponent<StuntDetector>() : nullptr;
        stunts_ = stunts;
        // Starts from the score the new detector already has, so changing vehicles does not pop up
        // points earned earlier.
        lastScore_ = stunts ? stunts->score : 0;
    }
    if (stunts && stunts->score > lastScore_) {
        show(*stunts, stunts->score - lastScore_);
        lastScore_ = stunts->score;
    }
    if (!popup || !popup->activeSelf()) {
        return;
    }
    age_ += world().time().deltaTime;
    // Never under 0.3 s, which leaves time for the whole pop.
    float shown = std::isfinite(showSeconds) ? std::max(showSeconds, 0.3f) : 1.8f;
    if (age_ >= shown) {
        popup->setActive(false);
        return;
    }
    float pop = std::min(1.0f, age_ / kPopSeconds);
    // Eases out, fast at first: halfway through the pop the scale is 1.6 - 0.6 * 0.75 = 1.15.
    float scale = kPopScale + (1 - kPopScale) * (1 - (1 - pop) * (1 - pop));
    popup->setLocalScale({scale, scale, 1});
    // Stays at 1 until the last 0.45 s, then falls evenly towards 0.
    float alpha = std::min(1.0f, (shown - age_) / kFadeSeconds);
    for (Label* l : {stuntText.get(), comboText.get()}) {
        if (l) {
            l->color.a = alpha;
        }
    }
}

void StuntPopup::show(const StuntDetector& stunts, float gained) {
    // The newest records that add up to what was gained in this frame, oldest first.
    const auto& recent = stunts.recentStunts;
    size_t first = recent.size();
    float sum = 0;
    // The half point absorbs float rounding. A gain of 1750 from records of 750 and 1000 steps
    // back over both; if older records were already dropped, it stops at the start of the list.
    while (first > 0 && sum < gained - 0.5f) {
        --first;
        sum += recent[first].points;
    }
    std::string text;
    float combo = 1;
    for (size_t i = first; i < recent.size(); ++i) {
        text += (text.empty() ? "" : "\n") + line(recent[i].name, recent[i].points);
        combo = std::max(combo, recent[i].combo);
    }
    if (text.empty()) {
        return;
    }
    if (stuntText) {
        stuntText->text = text;
    }
    if (comboText) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "COMBO x%g", static_cast<double>(std::round(combo * 10) / 10));
        // Shows the highest combo among the listed stunts, to one decimal: 2.5 gives "COMBO x2.5",
        // 2 gives "COMBO x2", and 1 leaves the label empty.
        comboText->text = combo > 1 ? buffer : "";
    }
    age_ = 0;
    if (popup) {
        popup->setActive(true);
    }
}

}  // namespace platform::vehicle
