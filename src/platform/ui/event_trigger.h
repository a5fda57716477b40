#pragma once

#include <functional>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/core/reflect.h"
#include "platform/ui/pointer_event.h"

namespace platform {

// The pointer events an event trigger can answer.
enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

inline auto reflectEnum(EventTriggerType) {
    return Enum<EventTriggerType>("EventTriggerType")
        .value("PointerDown", EventTriggerType::PointerDown)
        .value("PointerUp", EventTriggerType::PointerUp)
        .value("PointerClick", EventTriggerType::PointerClick)
        .value("BeginDrag", EventTriggerType::BeginDrag)
        .value("Drag", EventTriggerType::Drag)
        .value("EndDrag", EventTriggerType::EndDrag);
}

// Hands pointer events on its object to handlers: calls bound in the scene and listeners added in
// code, entry by entry in list order. Pointer down and up come to the object pressed; a drag
// begins once the pointer has moved far enough from where it was pressed, and only a drag that
// began ends with EndDrag (at the release).
class EventTrigger final : public Behaviour {
public:
    using Listener = std::function<void(PointerEvent&)>;

    // One handler of one event type.
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerDown;  // the event it answers
        Event callback;                                            // calls bound in the scene, no argument
        std::vector<Listener> listeners;                           // added in code; get the event itself

        static auto reflect() {
            return Reflect<Entry>("EventTriggerEntry")
                .field("eventID", &Entry::eventID)
                .field("callback", &Entry::callback);
        }
    };

    std::vector<Entry> triggers;  // in the order they answer

    // Adds an entry for `type` with one listener, after the existing entries.
    void addListener(EventTriggerType type, Listener listener);
    // Whether some entry answers `type`.
    bool handles(EventTriggerType type) const;
    // Runs every entry of `type` with the event.
    void deliver(EventTriggerType type, PointerEvent& event);

    static auto reflect() {
        return Reflect<EventTrigger>("EventTrigger").field("triggers", &EventTrigger::triggers);
    }
};

}  // namespace platform
