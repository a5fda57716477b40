#pragma once

#include "platform/core/world.h"
#include "platform/services/games_services.h"

namespace ads {

// Signs the player in to the games service when its scene starts. The client is configured and
// activated once per run; sign-in is asked for at every start. Only the debug log hears the answer.
class GPGSAuntication final : public platform::Behaviour {
public:
    // The activated client; empty until the first start in this run.
    static ::platform::Ref<::platform::games::GamesPlatform> platform;

    static auto reflect() { return ::platform::Reflect<GPGSAuntication>("GPGSAuntication"); }

protected:
    // Before the first frame: configure and activate the client once, then sign in.
    void onStart() override;
};

}  // namespace ads
