#pragma once

#include <string>
#include <string_view>

#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {

class Object;
class World;
class Collider;
struct Collision;
struct TypeInfo;

// The base of every component. The world calls the hooks in the order of the frame (see
// World::step); every hook defaults to doing nothing. A component gets no hook at all once it or
// its object has been destroyed.
class Behaviour : public Trackable {
public:
    Behaviour() = default;
    ~Behaviour() override;

    Object& object() const { return *object_; }
    World& world() const;
    // The declared class, or null for a class that was never registered.
    const TypeInfo* type() const { return type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    // Enabling runs onEnable (and, the first time, queues onStart) when the object is active.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }
    bool destroyed() const { return destroyed_; }

    template <class T>
    T* getComponent() const;

    // Calls an operation of this component by name after a delay of game time; a delay of 0 runs in
    // a following frame. Repeated calls come first after `delaySeconds`, then every `intervalSeconds`.
    void invoke(std::string_view method, float delaySeconds);
    void invokeRepeating(std::string_view method, float delaySeconds, float intervalSeconds);
    void cancelInvoke();
    void cancelInvoke(std::string_view method);
    bool isInvoking(std::string_view method) const;

    // Starts a routine, which runs at once up to its first wait.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

protected:
    // When the component is created: at once for an active object, else when the object is first
    // activated. Runs once, before onEnable.
    virtual void onCreate() {}
    // Each time the component becomes enabled on an active object.
    virtual void onEnable() {}
    // Once, at the start of the next frame after the component was first enabled, before that
    // frame's physics steps.
    virtual void onStart() {}
    virtual void onFrame() { unusedSteps_ |= kFrameStep; }
    // After every component's onFrame.
    virtual void onLateFrame() { unusedSteps_ |= kLateStep; }
    // At each fixed step of game time, before the physics world steps.
    virtual void onFixedStep() { unusedSteps_ |= kFixedStep; }
    virtual void onDisable() {}
    // When the component or its object is destroyed (after onDisable).
    virtual void onDestroy() {}
    // During a fixed step, when a collider of this object starts or stops touching a trigger (or,
    // for a trigger, another collider); `other` is the collider of the other object.
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    virtual void onTriggerExit(Collider& other) { (void)other; }
    // During a fixed step, when a collider of this object starts touching a solid one.
    virtual void onCollision(const Collision& collision) { (void)collision; }

private:
    friend class World;
    friend class Object;

    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;  // onEnable ran and onDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    // The three repeated steps. A class that does not override one is taken off that step's list
    // after its first call (the default hook marks itself unused), so idle hooks cost nothing.
    static constexpr unsigned kFixedStep = 1;
    static constexpr unsigned kFrameStep = 2;
    static constexpr unsigned kLateStep = 4;
    unsigned unusedSteps_ = 0;
    int stepIndex_[3] = {-1, -1, -1};  // places in the world's step lists
};

}  // namespace platform
