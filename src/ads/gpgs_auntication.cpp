/*
 * Prepares the games client once and asks for sign-in on every start, with the static reference
 * marking that the set-up is done.
 */
#include "ads/gpgs_auntication.h"

#include "platform/core/log.h"

namespace ads {

namespace games = ::platform::games;

::platform::Ref<games::GamesPlatform> GPGSAuntication::platform;

void GPGSAuntication::onStart() {
    if (!platform) {
        games::ClientConfiguration config = games::ClientConfiguration::Builder().build();
        // The configuration is handed over before activate(), so the client starts with it.
        games::GamesPlatform::initializeInstance(config);
        games::GamesPlatform::setDebugLogEnabled(true);
        platform = games::GamesPlatform::activate();
    }
    games::authenticateLocalUser(
        [](bool success) { ::platform::log::game(success ? "Login Sucessfully" : "Login Failed"); });
}

}  // namespace ads
