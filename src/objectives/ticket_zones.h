#pragma once

#include <string>

#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "session/level_session.h"

namespace dialogue {
class DialogueManager;
}

namespace objectives {

// A traffic-signal zone: every time the player's vehicle drives in, the ticket box shows a fine
// ticket made out to the stored player name. No money is taken.
class SignalArea final : public platform::Behaviour {
public:
    platform::Ref<session::LevelSession> gameManager;               // kept for the scene; unused
    platform::Ref<dialogue::DialogueManager> signalTicketDialogue;  // the ticket box

    static platform::Reflect<SignalArea> reflect();

protected:
    void onTriggerEnter(platform::Collider& other) override;
};

// The ticket text for a player: three lines, name, violation and fine.
std::string signalTicket(const std::string& playerName);

// A speed-limit zone; it marks the road and takes no action.
class SpeedLimitArea final : public platform::Behaviour {
public:
    platform::Ref<session::LevelSession> gameManager;              // kept for the scene; unused
    platform::Ref<dialogue::DialogueManager> speedTicketDialogue;  // kept for the scene; unused

    static platform::Reflect<SpeedLimitArea> reflect();
};

}  // namespace objectives
