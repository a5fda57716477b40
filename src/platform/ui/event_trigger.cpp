/*
 * Runs the entries that match an event's type, in list order. Delivery works on copies, so an
 * entry that a handler adds first answers at the next delivery; handles only searches and runs
 * nothing.
 */
#include "platform/ui/event_trigger.h"

#include <algorithm>

namespace platform {

void EventTrigger::addListener(EventTriggerType type, Listener listener) {
    Entry e;
    e.eventID = type;
    e.listeners.push_back(std::move(listener));
    triggers.push_back(std::move(e));
}

bool EventTrigger::handles(EventTriggerType type) const {
    return std::any_of(triggers.begin(), triggers.end(),
                       [type](const Entry& e) { return e.eventID == type; });
}

void EventTrigger::deliver(EventTriggerType type, PointerEvent& event) {
    // Copies: a handler may add entries to this trigger while it runs.
    std::vector<Entry> due;
    for (const Entry& e : triggers) {
        if (e.eventID == type) {
            due.push_back(e);
        }
    }
    for (const Entry& e : due) {
        // Bound calls run before the listeners of the same entry, and marking the event used does
        // not stop the rest.
        e.callback.invoke();
        for (const Listener& l : e.listeners) {
            l(event);
        }
    }
}

}  // namespace platform
