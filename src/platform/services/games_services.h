#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/world.h"

// Stand-in for the games-services client: configuration, initialisation, debug logging,
// activation as the active social platform, and signing in the local user. The answer to a
// sign-in arrives through the SdkRuntime in a later frame.
namespace platform::games {

// The options of the client; the game leaves them all at their defaults.
struct ClientConfiguration {
    bool savedGames = false;
    bool serverAuthCode = false;
    bool email = false;
    bool idToken = false;
    std::vector<std::string> scopes;
    bool hidePopups = false;

    class Builder {
    public:
        ClientConfiguration build() const { return ClientConfiguration{}; }
    };
};

// The activated client. It lives as long as its world, which is one run of the app.
class GamesPlatform final : public Trackable {
public:
    static void initializeInstance(const ClientConfiguration& configuration);
    static void setDebugLogEnabled(bool enabled);
    // Makes the client the active social platform and returns it; null before initializeInstance.
    static GamesPlatform* activate();

    // Signs the local user in; `callback` hears true on success.
    void authenticate(std::function<void(bool success)> callback);
};

// The state of the client in one world, for tests and the dump.
class SdkState final : public System {
public:
    explicit SdkState(World&) {}
    int initializations = 0;
    ClientConfiguration configuration;
    bool debugLog = false;
    int activations = 0;
    int authentications = 0;
    // Whether the next sign-ins succeed.
    bool signInSucceeds = true;
    std::unique_ptr<GamesPlatform> client;
    GamesPlatform* active = nullptr;
};
SdkState& state();

// The active social platform's local user signs in; with no active platform the answer is false.
void authenticateLocalUser(std::function<void(bool success)> callback);

}  // namespace platform::games
