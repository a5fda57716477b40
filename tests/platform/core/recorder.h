/*
 * Gives tests a component that logs the hooks it receives, with helpers to attach it and to read
 * the log. All Recorders write to one list, which keeps the order across objects but also carries
 * over between tests until someone clears it.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/world.h"

namespace nytest {

// Every hook call of every Recorder, in order, as "name:hook".
inline std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}

// A component that writes down each hook it gets.
class Recorder : public platform::Behaviour {
public:
    std::string label;
    int frames = 0;
    int fixedSteps = 0;
    int pings = 0;

    void Ping() {
        ++pings;
        calls().push_back(label + ":Ping");
    }

    static auto reflect() {
        return platform::Reflect<Recorder>("Recorder")
            .field("label", &Recorder::label)
            .method("Ping", &Recorder::Ping);
    }

protected:
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onFrame() override {
        ++frames;
        note("frame");
    }
    void onLateFrame() override { note("late"); }
    void onFixedStep() override {
        ++fixedSteps;
        note("fixed");
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* hook) { calls().push_back(label + ":" + hook); }
};

inline Recorder* addRecorder(platform::Object* o, std::string label) {
    auto* r = o->addComponent<Recorder>();
    // The label is set after addComponent returns, so a hook that runs inside addComponent is
    // logged with an empty name, as ":create".
    r->label = std::move(label);
    return r;
}

// Only the calls of one hook, in order.
inline std::vector<std::string> callsOf(const std::string& hook) {
    std::vector<std::string> out;
    for (auto& c : calls()) {
        // The size check keeps the subtraction from wrapping below zero. For "b:start" and "start"
        // the comparison begins at 7 - 5 - 1 = 1 and matches ":start"; including the colon stops a
        // longer hook name with the same ending from matching.
        if (c.size() > hook.size() &&
            c.compare(c.size() - hook.size() - 1, std::string::npos, ":" + hook) == 0) {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace nytest
