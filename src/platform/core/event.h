#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/value.h"

namespace platform {

class Object;

// One bound call of an event, as a scene file sets it: the target object, optionally the
// component type on it, the operation's name and an optional fixed argument.
struct Binding {
    Ref<Object> target;
    std::string component;  // type name; empty: the first component of the target with the operation
    std::string method;
    Value arg;  // monostate: the event's own argument, if it has one
};

// A list of bound calls (from the scene) and listeners (added in code), called in that order.
// A click of a button, a value change of a toggle, an animation event and a vehicle's impact are
// events.
class Event {
public:
    std::vector<Binding> bindings;

    int addListener(std::function<void(const Value&)> listener);
    void addListener(std::function<void()> listener);
    void removeListener(int id);
    void removeAllListeners();
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Calls every binding and listener. A binding whose target is gone, or names an operation the
    // target lacks, is skipped with a log line.
    void invoke(const Value& arg = {}) const;

private:
    struct Listener {
        int id;
        std::function<void(const Value&)> fn;
    };
    // Shared, so that a listener that removes itself while it runs stays alive until it returns.
    std::vector<std::shared_ptr<Listener>> listeners_;
    int nextId_ = 1;
};

// Calls a named operation on a component, as a binding or a script line would. Returns false,
// with a log line, when the component lacks it or the argument does not fit.
bool callMethod(Behaviour& component, const std::string& method, const Value& arg);

}  // namespace platform
