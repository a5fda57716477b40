#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/value.h"

namespace platform {

// Clocks of the world. Game time is scaled by timeScale and stands still at 0.
struct Time {
    float timeScale = 1;
    float deltaTime = 0;          // scaled seconds of this frame (the fixed step inside fixed steps)
    float unscaledDeltaTime = 0;  // seconds of this frame
    float fixedDeltaTime = 1.0f / 60.0f;
    float maximumDeltaTime = 1.0f / 3.0f;  // longer frames are cut, so physics cannot fall behind
    double time = 0;                       // game seconds since the world began
    double unscaledTime = 0;
    double fixedTime = 0;
    int64_t frameCount = 0;
};

// A part of the engine that takes its turn in the frame (physics, UI dispatch, animation, audio).
// Every hook defaults to nothing.
class System {
public:
    virtual ~System() = default;
    // Frame step 1, after the input state of the frame is set: pointer and UI dispatch.
    virtual void onInput() {}
    // Frame step 3, once per fixed step, after the components' fixed steps.
    virtual void onFixedStep(float dt) { (void)dt; }
    // Frame step 6: animations, tweens, widgets on unscaled time.
    virtual void onAnimate() {}
    // Before the objects of a scene are destroyed by a scene load.
    virtual void onSceneUnload() {}
    // After a scene load committed its objects.
    virtual void onSceneLoaded(const std::string& name) { (void)name; }
};

// Builds a scene's objects into the world (a scene file or code). Returns false, with the reason
// in `error`, to refuse the load; the world then throws away whatever it had built.
using SceneBuilder = std::function<bool(World& world, std::string& error)>;

// A background scene load: progress goes from 0 to 0.9 while loading, then the scene switches at
// the end of a frame and the load is done (progress 1).
struct SceneLoad {
    std::string scene;
    float progress = 0;
    bool done = false;
    bool failed = false;
    std::string error;
};

// The world of a running game: its objects, the frame loop, time, scenes and systems.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game runs in; the game's static accessors use it. A new world becomes current.
    static World& current();
    static bool hasCurrent();
    void makeCurrent();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }

    // Objects. A new object is a root of the loaded scene, or a child of `parent`.
    Object* createObject(std::string name, Object* parent = nullptr);
    template <class T>
    T* createObjectWith(std::string name, Object* parent = nullptr) {
        return createObject(std::move(name), parent)->addComponent<T>();
    }
    // Destroys at once: no hook of its components runs again; memory is freed at the frame's end.
    void destroy(Object* object);
    void destroy(Behaviour* component);
    // Keeps a root object (and its children) across scene loads.
    void keepAcrossLoads(Object* object);

    int rootCount() const { return static_cast<int>(roots_.size()); }
    Object* root(int index) const { return roots_[index].get(); }
    // A root object by name (or a path starting at a root); skips destroyed ones.
    Object* find(std::string_view path) const;

    // The first active, enabled-or-not component of a type among all loaded objects, in hierarchy order.
    template <class T>
    T* findFirst() const {
        T* found = nullptr;
        for (auto& r : roots_) {
            if (!r->staged_) {
                found = r->getComponentInChildren<T>(false);
                if (found) {
                    break;
                }
            }
        }
        return found;
    }
    Behaviour* findFirst(const TypeInfo& type) const;
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& r : roots_) {
            if (!r->staged_) {
                auto part = r->getComponentsInChildren<T>(includeInactive);
                out.insert(out.end(), part.begin(), part.end());
            }
        }
        return out;
    }

    // Scenes.
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    std::vector<std::string> sceneNames() const;
    const std::string& sceneName() const { return sceneName_; }
    // Loads a scene now: builds it, then replaces everything but the kept objects, then runs the
    // creation steps. False, with the reason, if the scene is unknown or its builder refused; the
    // running scene then stays as it was.
    bool loadSceneNow(const std::string& name, std::string* error = nullptr);
    // Asks for a scene switch at the end of this frame. False for an unknown scene.
    bool loadScene(const std::string& name);
    // Starts a background load; it advances by frames so runs repeat exactly.
    std::shared_ptr<SceneLoad> loadSceneInBackground(const std::string& name);
    // Frames a background load takes before it switches.
    int backgroundLoadFrames = 12;
    // Called when a switch at the end of a frame failed (the old scene keeps running).
    std::function<void(const std::string& error)> onLoadFailed;

    // While a scene is being built, new objects and components get no hooks; commitStaged() then
    // runs the creation steps of active objects in creation order.
    bool building() const { return building_ > 0; }

    // One frame of `unscaledDt` seconds, in this order:
    //  1. input: systems' onInput (pointer and UI dispatch);
    //  2. onStart of components enabled since the last frame;
    //  3. fixed steps of game time: components' onFixedStep, then systems' onFixedStep (the physics
    //     world and its trigger and collision callbacks); none while the time scale is 0;
    //  4. onFrame; then due delayed calls and resumed routines;
    //  5. onLateFrame;
    //  6. systems' onAnimate (animations, tweens, widgets on unscaled time);
    //  7. deferred destruction and a pending scene switch.
    void step(float unscaledDt);

    // Systems, made on first use and kept for the world's life.
    template <class S>
    S& system() {
        auto it = systemIndex_.find(typeid(S));
        if (it != systemIndex_.end()) {
            return *static_cast<S*>(systems_[it->second].get());
        }
        auto s = std::make_unique<S>(*this);
        S& ref = *s;
        systemIndex_.emplace(typeid(S), systems_.size());
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class S>
    S* findSystem() {
        auto it = systemIndex_.find(typeid(S));
        return it == systemIndex_.end() ? nullptr : static_cast<S*>(systems_[it->second].get());
    }

    // Services the world's components use (the preference store, analytics): the one the game
    // handed over, else a default-made one of the world's own, so each new world starts fresh.
    template <class T>
    T& service() {
        return *system<ServiceHolder<T>>().value;
    }
    template <class T>
    std::shared_ptr<T> sharedService() {
        return system<ServiceHolder<T>>().value;
    }
    // Hands `value` to the world; nullptr gives it a fresh default-made one.
    template <class T>
    void setService(std::shared_ptr<T> value) {
        system<ServiceHolder<T>>().value = value ? std::move(value) : std::make_shared<T>();
    }

    // Delivery of physics callbacks to the live components of an object.
    void sendTriggerEnter(Object& object, Collider& other);
    void sendTriggerExit(Object& object, Collider& other);
    void sendCollision(Object& object, const Collision& collision);

    // Delayed calls and routines (Behaviour's operations use these).
    void invoke(Behaviour& target, std::string_view method, float delaySeconds, float intervalSeconds);
    void cancelInvoke(const Behaviour& target, std::string_view method);
    bool isInvoking(const Behaviour& target, std::string_view method) const;
    RoutineId startRoutine(Behaviour& owner, Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutines(const Behaviour& owner);

    // Counts, for tests and the dump.
    size_t liveObjectCount() const;

private:
    friend class Object;
    friend class Behaviour;

    template <class T>
    struct ServiceHolder final : System {
        explicit ServiceHolder(World&) : value(std::make_shared<T>()) {}
        std::shared_ptr<T> value;
    };

    struct Invocation {
        Ref<Behaviour> target;
        std::string method;
        double due = 0;
        float interval = -1;  // < 0: once
        int64_t scheduledFrame = 0;
        bool cancelled = false;
    };
    struct RoutineEntry {
        RoutineId id = 0;
        Ref<Behaviour> owner;
        std::vector<Routine::Handle> stack;
        double resumeAt = 0;
        bool real = false;
        int64_t frame = -1;  // waits for a frame after this one
        bool stopped = false;
        bool running = false;
    };

    void beginBuild() { ++building_; }
    void endBuild() { --building_; }
    bool buildScene(const std::string& name, std::string& error);
    void commitStaged();
    // Staged roots and staged children of live objects, in hierarchy order.
    std::vector<Object*> topmostStaged() const;
    void discardStaged();
    void unloadScene();
    // Takes an object out of its parent's children (or the roots), handing over its memory.
    std::unique_ptr<Object> detach(Object& o);

    // Lifecycle, in one place.
    void activateTree(Object& object);
    void deactivateTree(Object& object);
    void createComponent(Behaviour& b);
    void enableComponent(Behaviour& b);
    void disableComponent(Behaviour& b);
    void destroyComponent(Behaviour& b);
    void markDestroyed(Object& object);
    void addToSteps(Behaviour& b);
    void removeFromSteps(Behaviour& b);

    void runStarts();
    void runInvocations();
    void runRoutines();
    bool advanceRoutine(RoutineEntry& entry);
    void destroyRoutine(RoutineEntry& entry);
    void freeDestroyed();
    void compactSteps();
    template <class Fn>
    void eachStep(int list, unsigned bit, Fn&& fn);

    Time time_;
    Input input_;
    Random random_;
    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<Object*> graveyard_;
    std::vector<Behaviour*> componentGraveyard_;
    // Live, started components, one list per repeated step: fixed, frame, late.
    std::vector<Behaviour*> steps_[3];
    bool stepsHaveHoles_ = false;
    std::vector<Ref<Behaviour>> pendingStarts_;
    std::vector<Ref<Behaviour>> runningStarts_;
    std::vector<Invocation> invocations_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    RoutineId nextRoutine_ = 1;
    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    std::vector<std::shared_ptr<SceneLoad>> backgroundLoads_;
    std::vector<std::unique_ptr<System>> systems_;
    std::map<std::type_index, size_t> systemIndex_;
    int building_ = 0;
    double fixedAccumulator_ = 0;
    bool inStep_ = false;
};

template <class T>
T* Behaviour::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace platform
