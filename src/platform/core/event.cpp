#include "platform/core/event.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace platform {

int Event::addListener(std::function<void(const Value&)> listener) {
    int id = nextId_++;
    listeners_.push_back(Listener{id, std::move(listener)});
    return id;
}

void Event::addListener(std::function<void()> listener) {
    addListener([fn = std::move(listener)](const Value&) { fn(); });
}

void Event::removeListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Event::removeAllListeners() { listeners_.clear(); }

void Event::invoke(const Value& arg) const {
    // Copies: a call may change the event it was called from (a button that rebinds itself).
    std::vector<Binding> bound = bindings;
    for (const Binding& b : bound) {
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
            if (b.component.empty() ? c->type()->method(b.method) != nullptr : c->type()->name == b.component) {
                component = c.get();
                break;
            }
        }
        if (!component) {
            log::warn("engine", "bound call \"" + b.method + "\" skipped: \"" + target->name() +
                                    "\" has no component with that operation");
            continue;
        }
        callMethod(*component, b.method, std::holds_alternative<std::monostate>(b.arg) ? arg : b.arg);
    }
    std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners) {
        l.fn(arg);
    }
}

bool callMethod(Behaviour& component, const std::string& method, const Value& arg) {
    const TypeInfo* type = component.type();
    const MethodInfo* m = type ? type->method(method) : nullptr;
    if (!m) {
        log::warn("engine", "\"" + component.typeName() + "\" has no operation \"" + method + "\"");
        return false;
    }
    if (!m->call(type->cast(&component), arg)) {
        log::warn("engine", "\"" + component.typeName() + "." + method + "\" does not take that argument");
        return false;
    }
    return true;
}

}  // namespace platform
