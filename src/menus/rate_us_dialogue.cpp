/*
 * Decides at scene start whether to open the rating panel, and carries out what its buttons ask
 * for. onStart reads the stored level and the stored rating flag; RateUS writes that flag, while
 * NotNow only hides the panel, so the next start meets the same condition again.
 */
#include "menus/rate_us_dialogue.h"

#include "menus/panel.h"
#include "platform/services/links.h"
#include "platform/store/prefs.h"
#include "progress/keys.h"
#include "progress/progress.h"

namespace menus {

void RateUsDialogue::onStart() {
    platform::Prefs& prefs = platform::prefs(world());
    // Both tests must pass: a level of 3 keeps the panel shut, 4 lets it open, and a flag that was
    // never stored counts as 0.
    if (progress::Progress(prefs).level(0) >= 4 && prefs.getInt(progress::kRateUs, 0) == 0) {
        ShowRateUsDialogue();
    }
}

void RateUsDialogue::ShowRateUsDialogue() {
    setShown(dialogue, true);
}
void RateUsDialogue::HideRateUsDialogue() {
    setShown(dialogue, false);
}

void RateUsDialogue::RateUS() {
    platform::openLink(storePageLink);
    // Stored as soon as the link has been requested, whatever the player then does on the page;
    // the panel's visibility is not touched here.
    platform::prefs(world()).setInt(progress::kRateUs, 1);
}

void RateUsDialogue::NotNow() {
    HideRateUsDialogue();
}
void RateUsDialogue::ShowPrivacyPolicy() {
    platform::openLink(privacyPolicyLink);
}
void RateUsDialogue::ShowMoreGames() {
    platform::openLink(developerPageLink);
}

platform::Reflect<RateUsDialogue> RateUsDialogue::reflect() {
    return platform::Reflect<RateUsDialogue>("RateUsDialogue")
        .field("dialogue", &RateUsDialogue::dialogue)
        .field("storePageLink", &RateUsDialogue::storePageLink)
        .field("developerPageLink", &RateUsDialogue::developerPageLink)
        .field("privacyPolicyLink", &RateUsDialogue::privacyPolicyLink)
        .method("ShowRateUsDialogue", &RateUsDialogue::ShowRateUsDialogue)
        .method("HideRateUsDialogue", &RateUsDialogue::HideRateUsDialogue)
        .method("RateUS", &RateUsDialogue::RateUS)
        .method("NotNow", &RateUsDialogue::NotNow)
        .method("ShowPrivacyPolicy", &RateUsDialogue::ShowPrivacyPolicy)
        .method("ShowMoreGames", &RateUsDialogue::ShowMoreGames);
}

}  // namespace menus
