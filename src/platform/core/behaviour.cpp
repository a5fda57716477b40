/*
 * Gives a component its own view of the world's services: timed calls, routines and enabling are
 * forwarded to the world with the component as owner. The world is reached through the owning
 * object, so these calls need a component that is attached to one.
 */
#include "platform/core/behaviour.h"

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {

Behaviour::~Behaviour() = default;

World& Behaviour::world() const {
    return object_->world();
}

const std::string& Behaviour::typeName() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string unknown = "Behaviour";
    return type_ ? type_->name : unknown;
}

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // In these states only the flag changes and no hook runs from here.
    if (destroyed_ || !created_ || !object_ || object_->staged_ || object_->world().building()) {
        return;
    }
    if (enabled) {
        object_->world().enableComponent(*this);
    } else {
        object_->world().disableComponent(*this);
    }
}

void Behaviour::invoke(std::string_view method, float delaySeconds) {
    // The interval of -1 marks a call that does not repeat.
    world().invoke(*this, method, delaySeconds, -1);
}

void Behaviour::invokeRepeating(std::string_view method, float delaySeconds, float intervalSeconds) {
    // Clamped so that a negative interval cannot be taken for the -1 of a single call.
    world().invoke(*this, method, delaySeconds, std::max(0.0f, intervalSeconds));
}

void Behaviour::cancelInvoke() {
    world().cancelInvoke(*this, {});
}
void Behaviour::cancelInvoke(std::string_view method) {
    // An empty name means every call to the world, as cancelInvoke() uses it, so it must not get
    // through here.
    if (!method.empty()) {
        world().cancelInvoke(*this, method);
    }
}
bool Behaviour::isInvoking(std::string_view method) const {
    return world().isInvoking(*this, method);
}

RoutineId Behaviour::startRoutine(Routine routine) {
    return world().startRoutine(*this, std::move(routine));
}
void Behaviour::stopRoutine(RoutineId id) {
    world().stopRoutine(id);
}
void Behaviour::stopAllRoutines() {
    world().stopRoutines(*this);
}

}  // namespace platform
