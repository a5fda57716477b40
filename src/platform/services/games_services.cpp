/*
 * Keeps the client, its counters and the active pointer in a system of the current world. The
 * order of calls matters: initializeInstance creates the client, activate makes it active, and
 * only then does authenticateLocalUser reach it. Sign-in answers are posted to the SdkRuntime, so
 * the callback does not run inside the call.
 */
#include "platform/services/games_services.h"

#include "platform/core/log.h"
#include "platform/services/sdk_runtime.h"

namespace platform::games {

SdkState& state() {
    return World::current().system<SdkState>();
}

void GamesPlatform::initializeInstance(const ClientConfiguration& configuration) {
    SdkState& s = state();
    ++s.initializations;
    s.configuration = configuration;
    // A repeated initialisation replaces the configuration but keeps the client, so the raw
    // pointer in active stays valid.
    if (!s.client) {
        s.client = std::make_unique<GamesPlatform>();
    }
}

void GamesPlatform::setDebugLogEnabled(bool enabled) {
    state().debugLog = enabled;
}

GamesPlatform* GamesPlatform::activate() {
    SdkState& s = state();
    if (!s.client) {
        log::warn("games", "the games client was activated before it was initialised");
        return nullptr;
    }
    ++s.activations;
    s.active = s.client.get();
    return s.active;
}

void GamesPlatform::authenticate(std::function<void(bool success)> callback) {
    SdkState& s = state();
    ++s.authentications;
    // The outcome is fixed here; changing signInSucceeds while the answer is pending affects later
    // sign-ins only.
    bool success = s.signInSucceeds;
    if (s.debugLog) {
        log::info("games", "signing in the local user");
    }
    if (callback) {
        sdkRuntime().post(kAdLoadSeconds, [callback = std::move(callback), success] { callback(success); });
    }
}

void authenticateLocalUser(std::function<void(bool success)> callback) {
    if (GamesPlatform* active = state().active) {
        active->authenticate(std::move(callback));
        return;
    }
    log::warn("games", "no social platform is active; the local user cannot sign in");
    if (callback) {
        sdkRuntime().post(0, [callback = std::move(callback)] { callback(false); });
    }
}

}  // namespace platform::games
