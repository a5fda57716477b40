/*
 * Raises an event in two stages: first the bindings, which name an operation on a target object
 * and are looked up afresh on each raise, then the listeners added from code. A binding that
 * cannot be resolved is logged and skipped, so the rest still run. callMethod does the final step
 * by name through the component's type information, and can also be used without an event.
 */
#include "platform/core/event.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace platform {

int Event::addListener(std::function<void(const Value&)> listener) {
    int id = nextId_++;
    listeners_.push_back(std::make_shared<Listener>(Listener{id, std::move(listener)}));
    return id;
}

// The id is dropped here, so the caller gets none to pass to removeListener.
void Event::addListener(std::function<void()> listener) {
    addListener([fn = std::move(listener)](const Value&) { fn(); });
}

void Event::removeListener(int id) {
    std::erase_if(listeners_, [id](const std::shared_ptr<Listener>& l) { return l->id == id; });
}

void Event::removeAllListeners() {
    listeners_.clear();
}

void Event::invoke(const Value& arg) const {
    // Index loops without copies: a call may change the event it came from (a button that rebinds
    // itself), and an event raised every frame should not allocate.
    for (size_t i = 0; i < bindings.size(); ++i) {
        const Binding& b = bindings[i];
        // The target is looked up at each raise because it may have been destroyed since the
        // binding was made.
        Object* target = b.target.get();
        if (!target) {
            log::warn("engine", "bound call \"" + b.method + "\" skipped: its target is gone");
            continue;
        }
        Behaviour* component = nullptr;
        for (auto& c : target->components()) {
            if (c->destroyed() || !c->type()) {
                continue;
            }
            // Without a component name the first live component that has the operation is taken;
            // with one, the first of exactly that type, whether or not it has the operation. In
            // the latter case callMethod reports a missing one.
            if (b.component.empty() ? c->type()->method(b.method) != nullptr
                                    : c->type()->name == b.component) {
                component = c.get();
                break;
            }
        }
        if (!component) {
            log::warn("engine", "bound call \"" + b.method + "\" skipped: \"" + target->name() +
                                    "\" has no component with that operation");
            continue;
        }
        // An argument stored in the binding wins over the one the event is raised with; an empty
        // one lets the event's through.
        const Value& value = std::holds_alternative<std::monostate>(b.arg) ? arg : b.arg;
        std::string method = b.method;  // the binding may go while its call runs
        callMethod(*component, method, value);
    }
    // The size is read again on each pass, so a listener added during the raise is called in it
    // too.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        // This copy of the pointer keeps the function alive if the listener removes itself while
        // it runs.
        std::shared_ptr<Listener> listener = listeners_[i];
        listener->fn(arg);
    }
}

// False, with a warning logged, for an unregistered class, an unknown operation or an argument it
// does not accept.
bool callMethod(Behaviour& component, const std::string& method, const Value& arg) {
    const TypeInfo* type = component.type();
    const MethodInfo* m = type ? type->method(method) : nullptr;
    if (!m) {
        log::warn("engine", "\"" + component.typeName() + "\" has no operation \"" + method + "\"");
        return false;
    }
    // The cast turns the base pointer into the one the registered type works on before the call is
    // made.
    if (!m->call(type->cast(&component), arg)) {
        log::warn("engine", "\"" + component.typeName() + "." + method + "\" does not take that argument");
        return false;
    }
    return true;
}

}  // namespace platform
