/*
 * Shows a red-light ticket when a "Car" collider enters a signal zone, using the player name read
 * from the preferences at that moment. The speed-limit zone has only its field registration here.
 */
#include "objectives/ticket_zones.h"

#include "dialogue/dialogue_manager.h"
#include "platform/physics/collider.h"
#include "platform/store/prefs.h"
#include "progress/keys.h"

namespace objectives {

// The ticket names what the player did at a traffic signal: ran the red light.
std::string signalTicket(const std::string& playerName) {
    // The violation and the amount are fixed text; only the name varies.
    return "Name : " + playerName + "\nViolation : Red Light\nFine : $ 200";
}

void SignalArea::onTriggerEnter(platform::Collider& other) {
    // A zone with no ticket box set ignores the car.
    if (!other.object().compareTag("Car") || !signalTicketDialogue) {
        return;
    }
    // "Player" stands in when no name has been stored.
    signalTicketDialogue->ShowMessage(
        signalTicket(platform::prefs(world()).getString(progress::kName, "Player")));
}

platform::Reflect<SignalArea> SignalArea::reflect() {
    return platform::Reflect<SignalArea>("SignalArea")
        .field("gameManager", &SignalArea::gameManager)
        .field("signalTicketDialogue", &SignalArea::signalTicketDialogue);
}

platform::Reflect<SpeedLimitArea> SpeedLimitArea::reflect() {
    return platform::Reflect<SpeedLimitArea>("SpeedLimitArea")
        .field("gameManager", &SpeedLimitArea::gameManager)
        .field("speedTicketDialogue", &SpeedLimitArea::speedTicketDialogue);
}

}  // namespace objectives
