#pragma once

#include <string>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace menus {

// Invites the player to rate the game once past the first levels, until the rate button is used.
class RateUsDialogue final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> dialogue;  // the panel
    std::string storePageLink;                 // the game's page in the store
    std::string developerPageLink;             // the store page of the maker's games
    std::string privacyPolicyLink;             // the privacy policy, a web page

    void ShowRateUsDialogue();
    void HideRateUsDialogue();
    // Opens the store page and stores "RateUs" 1, so the invitation never comes again.
    void RateUS();
    // Closes the panel; it comes again at the next start of the scene.
    void NotNow();
    void ShowPrivacyPolicy();
    void ShowMoreGames();

    static platform::Reflect<RateUsDialogue> reflect();

protected:
    // Before the first frame: opens the panel from level 4 on while "RateUs" is 0.
    void onStart() override;
};

}  // namespace menus
