/*
 * Runs a tree of objects and the components on them: creation, activation, hooks, timed calls,
 * coroutines, scene changes and the order of work in a frame. Step drives it all: it advances the
 * clocks, runs the queued starts, the three step lists, delayed calls and routines, and only then
 * frees what was destroyed and switches scenes. Destruction has two phases: hooks run at once,
 * while memory stays until freeDestroyed, so pointers held by a running loop can still be read.
 * Scenes are built as staged objects beside the running scene and become visible and active only
 * when commitStaged runs.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/event.h"
#include "platform/core/log.h"

namespace platform {
namespace {

// The world constructed last or chosen with makeCurrent. Destroying that world resets this to
// null; destroying another one leaves it alone.
World* gCurrent = nullptr;

// Game time is a sum of float frame times; a due time within this margin counts as reached.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

World::World() {
    gCurrent = this;
}

World::~World() {
    ++building_;  // no new hooks while everything goes
    // All hooks run in this pass while every tree is still in memory. Coroutine frames go next,
    // innermost first, and the objects they may refer to after them.
    for (auto& r : roots_) {
        markDestroyed(*r);
    }
    for (auto& entry : routines_) {
        for (auto it = entry->stack.rbegin(); it != entry->stack.rend(); ++it) {
            it->destroy();
        }
        entry->stack.clear();
    }
    roots_.clear();
    systems_.clear();
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
}

World& World::current() {
    // Precondition: hasCurrent() is true, because the pointer is dereferenced unchecked.
    return *gCurrent;
}
bool World::hasCurrent() {
    return gCurrent != nullptr;
}
void World::makeCurrent() {
    gCurrent = this;
}

Object* World::createObject(std::string name, Object* parent) {
    std::unique_ptr<Object> o(new Object(*this, std::move(name)));
    Object* raw = o.get();
    // A child of a staged parent is staged even outside a build, so a staged tree never holds a
    // child that is created as already committed.
    raw->staged_ = building_ > 0 || (parent && parent->staged_);
    if (parent) {
        raw->parent_ = parent;
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(o));
    } else {
        roots_.push_back(std::move(o));
    }
    return raw;
}

void World::destroy(Object* object) {
    if (!object || object->destroyed_) {
        return;
    }
    // The hooks run now, but the memory stays until freeDestroyed. The destroyed_ check above
    // makes a repeated call harmless and keeps an object from entering the graveyard twice.
    markDestroyed(*object);
    graveyard_.push_back(object);
}

void World::destroy(Behaviour* component) {
    if (!component || component->destroyed_) {
        return;
    }
    destroyComponent(*component);
    componentGraveyard_.push_back(component);
}

void World::keepAcrossLoads(Object* object) {
    if (!object || object->destroyed_) {
        return;
    }
    // unloadScene reads kept_ on roots only, so a child has to become a root first or it would go
    // with its parent.
    if (object->parent_) {
        object->setParent(nullptr, true);
    }
    object->kept_ = true;
}

Object* World::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        // The first usable root with a matching name decides the result; later roots of the same
        // name are not tried. For "Canvas/Menu/Play" the root is "Canvas" and its own find gets
        // "Menu/Play". Without a slash, substr takes the whole path.
        if (!r->destroyed_ && !r->staged_ && r->name_ == first) {
            return slash == std::string_view::npos ? r.get() : r->find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

Behaviour* World::findFirst(const TypeInfo& type) const {
    Behaviour* found = nullptr;
    for (auto& r : roots_) {
        if (r->staged_) {
            continue;
        }
        r->walk(false, [&](Object& o) {
            found = o.getComponent(type);
            // Returning false ends the walk, so a hit is not overwritten by the next object's
            // null.
            return found == nullptr;
        });
        if (found) {
            break;
        }
    }
    return found;
}

size_t World::liveObjectCount() const {
    size_t n = 0;
    // Unlike find and findFirst, this does not skip staged roots.
    for (auto& r : roots_) {
        r->walk(true, [&](Object&) {
            ++n;
            return true;
        });
    }
    return n;
}

// ---- Lifecycle: every hook of a component is called from here. ----

void World::createComponent(Behaviour& b) {
    if (b.created_ || b.destroyed_) {
        return;
    }
    // Set before the hook, so a hook that activates its own object again does not cause a second
    // onCreate.
    b.created_ = true;
    b.onCreate();
}

void World::enableComponent(Behaviour& b) {
    if (b.live_ || !b.enabled_ || !b.created_ || b.destroyed_ || !b.object_->activeInHierarchy_) {
        return;
    }
    // Set before onEnable so that a nested enable returns early. The hook may also disable the
    // component, which clears the flag again, and then it must not be queued or added to the step
    // lists.
    b.live_ = true;
    b.onEnable();
    if (!b.live_) {
        return;
    }
    // A component enabled for the first time waits for runStarts, so onStart comes before its
    // first step. One that has started before goes straight back into the lists. startQueued_
    // prevents a second entry when it is switched off and on before its start.
    if (b.started_) {
        addToSteps(b);
    } else if (!b.startQueued_) {
        b.startQueued_ = true;
        pendingStarts_.emplace_back(&b);
    }
}

void World::disableComponent(Behaviour& b) {
    if (!b.live_) {
        return;
    }
    // Cleared first, so a nested disable does nothing and onDisable runs once per enable. An entry
    // in pendingStarts_ may remain; runStarts skips it.
    b.live_ = false;
    removeFromSteps(b);
    b.onDisable();
}

void World::destroyComponent(Behaviour& b) {
    if (b.destroyed_) {
        return;
    }
    // Disabling comes before destroyed_ is set, so a live component gets onDisable before
    // onDestroy. A component that never had onCreate gets no onDestroy either.
    disableComponent(b);
    bool created = b.created_;
    b.destroyed_ = true;
    if (created) {
        b.onDestroy();
    }
    // Repeated because a hook may have put the component back into the lists after
    // disableComponent took it out; no list may keep a pointer to memory that is about to be
    // freed.
    removeFromSteps(b);
    b.markDead();
}

void World::activateTree(Object& object) {
    if (!object.activeInHierarchy_ || object.destroyed_) {
        return;
    }
    // Components of a parent come before those of its children. The loops use indexes because
    // hooks may add components or children, which can move the vectors' storage. createComponent
    // ignores enabled_, so a disabled component still gets its onCreate here.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy_) {
            return;  // a hook deactivated the object again
        }
        Behaviour& b = *object.components_[i];
        createComponent(b);
        enableComponent(b);
    }
    for (size_t i = 0; i < object.children_.size(); ++i) {
        activateTree(*object.children_[i]);
    }
}

void World::deactivateTree(Object& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Behaviour& b = *object.components_[i];
        // Routines end with their object's activation; delayed calls do not.
        stopRoutines(b);
        disableComponent(b);
    }
    for (size_t i = 0; i < object.children_.size(); ++i) {
        // Only children whose flag is already false are visited, so the flags must be updated
        // before this is called.
        if (!object.children_[i]->activeInHierarchy_) {
            deactivateTree(*object.children_[i]);
        }
    }
}

void World::markDestroyed(Object& object) {
    if (object.destroyed_) {
        return;
    }
    // Set before any hook, so a hook that destroys the same object again returns at once. Nothing
    // is freed here.
    object.destroyed_ = true;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        // Must come before destroyComponent: stopRoutines finds its entries through their
        // reference to the owner, which markDead ends.
        stopRoutines(*object.components_[i]);
        destroyComponent(*object.components_[i]);
    }
    for (size_t i = 0; i < object.children_.size(); ++i) {
        markDestroyed(*object.children_[i]);
    }
    object.markDead();
}

void World::addToSteps(Behaviour& b) {
    const unsigned bits[3] = {Behaviour::kFixedStep, Behaviour::kFrameStep, Behaviour::kLateStep};
    for (int l = 0; l < 3; ++l) {
        // An index of -1 or less means the component is not in that list. The stored position lets
        // removeFromSteps find the slot without a search, and the check prevents duplicates.
        if (b.stepIndex_[l] >= 0 || (b.unusedSteps_ & bits[l])) {
            continue;
        }
        b.stepIndex_[l] = static_cast<int>(steps_[l].size());
        steps_[l].push_back(&b);
    }
}

void World::removeFromSteps(Behaviour& b) {
    for (int l = 0; l < 3; ++l) {
        if (b.stepIndex_[l] >= 0) {
            // The slot is emptied, not erased, because eachStep may be walking this list by index
            // and erasing would make it skip a component. compactSteps closes the holes later.
            steps_[l][static_cast<size_t>(b.stepIndex_[l])] = nullptr;
            b.stepIndex_[l] = -1;
            stepsHaveHoles_ = true;
        }
    }
}

void World::compactSteps() {
    if (!stepsHaveHoles_) {
        return;
    }
    for (int l = 0; l < 3; ++l) {
        size_t out = 0;
        // Keeps the order and rewrites the stored positions: [A, null, C] becomes [A, C], and C's
        // index goes from 2 to 1. It must not run while eachStep is walking a list.
        for (Behaviour* b : steps_[l]) {
            if (b) {
                b->stepIndex_[l] = static_cast<int>(out);
                steps_[l][out++] = b;
            }
        }
        steps_[l].resize(out);
    }
    stepsHaveHoles_ = false;
}

template <class Fn>
void World::eachStep(int list, unsigned bit, Fn&& fn) {
    // Index loop: components enabled during the step are appended and still run in this step.
    std::vector<Behaviour*>& steps = steps_[list];
    for (size_t i = 0; i < steps.size(); ++i) {
        if (Behaviour* b = steps[i]) {
            fn(*b);
            // The call itself may set the unused bit; the component then leaves this list and
            // addToSteps will not put it back while the bit is set.
            if ((b->unusedSteps_ & bit) && b->stepIndex_[list] >= 0) {
                steps[i] = nullptr;
                b->stepIndex_[list] = -1;
                stepsHaveHoles_ = true;
            }
        }
    }
}

void World::runStarts() {
    // Two lists that trade places keep their room, so a frame of starts does not allocate.
    std::vector<Ref<Behaviour>>& starts = runningStarts_;
    starts.clear();
    // Components enabled by an onStart below go into the emptied pendingStarts_ and so start in
    // the next frame, not in this loop.
    starts.swap(pendingStarts_);
    for (Ref<Behaviour>& r : starts) {
        Behaviour* b = r.get();
        if (!b) {
            continue;
        }
        // Cleared even if the component is now disabled, since enableComponent would otherwise
        // never queue it again.
        b->startQueued_ = false;
        if (!b->live_ || b->started_) {
            continue;  // disabled before its first frame: it starts when enabled again
        }
        b->started_ = true;
        b->onStart();
        // onStart may have disabled the component. If it was also enabled again there, it is in
        // the lists already and addToSteps skips it.
        if (b->live_) {
            addToSteps(*b);
        }
    }
    starts.clear();
}

// ---- Delayed calls and routines ----

void World::invoke(Behaviour& target, std::string_view method, float delaySeconds, float intervalSeconds) {
    Invocation inv;
    inv.target = Ref<Behaviour>(&target);
    inv.method = std::string(method);
    inv.due = time_.time + std::max(0.0f, delaySeconds);
    // A negative interval means a single call, zero a call in each frame, and a positive one a
    // repeat after that many seconds of game time.
    inv.interval = intervalSeconds;
    // Keeps the call out of the current frame: with no delay, one made in frame 10 runs in frame
    // 11 at the earliest.
    inv.scheduledFrame = time_.frameCount;
    invocations_.push_back(std::move(inv));
}

void World::cancelInvoke(const Behaviour& target, std::string_view method) {
    for (Invocation& inv : invocations_) {
        if (inv.target.get() == &target && (method.empty() || inv.method == method)) {
            // Only marked, because this may be called from a method that runInvocations is
            // calling; that loop erases the marked entries when it ends. An empty method name
            // matches every call of the target.
            inv.cancelled = true;
        }
    }
}

bool World::isInvoking(const Behaviour& target, std::string_view method) const {
    for (const Invocation& inv : invocations_) {
        if (!inv.cancelled && inv.target.get() == &target && (method.empty() || inv.method == method)) {
            return true;
        }
    }
    return false;
}

void World::runInvocations() {
    // Calls scheduled while this runs are never due before the next frame.
    for (size_t i = 0; i < invocations_.size(); ++i) {
        if (invocations_[i].cancelled || invocations_[i].scheduledFrame >= time_.frameCount ||
            time_.time + kTimeEpsilon < invocations_[i].due) {
            continue;
        }
        Behaviour* target = invocations_[i].target.get();
        if (!target) {
            invocations_[i].cancelled = true;
            continue;
        }
        // Copied because the called method may schedule more calls, and a growing vector would
        // invalidate a reference into it. For the same reason the entry is fetched by index each
        // time.
        std::string method = invocations_[i].method;
        if (invocations_[i].interval >= 0) {
            // Counted from the old due time, so late frames do not shift the rhythm: due at 1.0
            // with interval 0.5 and run at 1.02, it is next due at 1.5. After a long frame, missed
            // repeats catch up at one call per frame. The entry is updated before the call, so a
            // cancel from inside the method holds.
            invocations_[i].due += std::max(invocations_[i].interval, 0.0f);
            if (invocations_[i].interval <= 0) {
                invocations_[i].due = time_.time;
                invocations_[i].scheduledFrame = time_.frameCount;
            }
        } else {
            invocations_[i].cancelled = true;
        }
        // When callMethod returns false, all calls of that name on the target are dropped, so a
        // repeating one does not fail again every frame.
        if (!callMethod(*target, method, Value{})) {
            cancelInvoke(*target, method);
        }
    }
    std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled; });
}

RoutineId World::startRoutine(Behaviour& owner, Routine routine) {
    // A result of 0 means that nothing was started. The rejected coroutine's frame is destroyed by
    // the Routine argument's destructor.
    if (!routine.valid() || owner.destroyed_) {
        return 0;
    }
    if (!owner.object_->activeInHierarchy_) {
        log::warn("engine", "a routine cannot start on the inactive object \"" + owner.object_->name_ + "\"");
        return 0;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutine_++;
    entry->owner = Ref<Behaviour>(&owner);
    // From here on the stack owns the coroutine frame, and World has to destroy it explicitly.
    entry->stack.push_back(routine.release());
    RoutineEntry* raw = entry.get();
    routines_.push_back(std::move(entry));
    RoutineId id = raw->id;
    // Runs the routine up to its first wait before returning, so it may already be over when the
    // caller gets the id.
    advanceRoutine(*raw);
    return id;
}

bool World::advanceRoutine(RoutineEntry& entry) {
    // The stack holds the started routine at the bottom and the innermost awaited one on top; only
    // the top is resumed. If A awaits B, B is pushed and resumed at once; when B ends it is popped
    // and A goes on in the same call. Returns true while the routine is waiting and false once it
    // has ended.
    while (!entry.stack.empty()) {
        Routine::Handle top = entry.stack.back();
        top.promise().wait = Routine::WaitKind::None;
        // A coroutine must not be destroyed while it executes. With this flag set, a stop from
        // inside it only marks the entry, and the check after resume does the destroying.
        entry.running = true;
        top.resume();
        entry.running = false;
        if (entry.stopped || !entry.owner) {
            destroyRoutine(entry);
            return false;
        }
        if (top.done()) {
            top.destroy();
            entry.stack.pop_back();
            continue;  // the awaiting routine goes on at once
        }
        auto& p = top.promise();
        if (p.wait == Routine::WaitKind::Child) {
            Routine::Handle child = p.child;
            // Cleared so that the child's handle has one owner, the stack.
            p.child = {};
            if (child) {
                entry.stack.push_back(child);
            }
            continue;
        }
        entry.frame = time_.frameCount;
        entry.real = p.wait == Routine::WaitKind::RealSeconds;
        double now = entry.real ? time_.unscaledTime : time_.time;
        // With game time at 2.0, a wait of 0.5 gives 2.5; a negative wait counts as zero.
        entry.resumeAt = p.wait == Routine::WaitKind::Frame ? 0.0 : now + std::max(0.0f, p.seconds);
        if (p.wait == Routine::WaitKind::Frame) {
            // A negative value tells runRoutines to skip the time test, so only the frame number
            // counts.
            entry.resumeAt = -1;
        }
        return true;
    }
    return false;
}

void World::destroyRoutine(RoutineEntry& entry) {
    for (auto it = entry.stack.rbegin(); it != entry.stack.rend(); ++it) {
        it->destroy();
    }
    // An empty stack marks the entry as finished. runRoutines erases it later, because removing it
    // here could shift the list under a running loop.
    entry.stack.clear();
}

void World::stopRoutine(RoutineId id) {
    for (auto& e : routines_) {
        if (e->id == id && !e->stack.empty()) {
            e->stopped = true;
            if (!e->running) {
                destroyRoutine(*e);
            }
        }
    }
}

void World::stopRoutines(const Behaviour& owner) {
    for (auto& e : routines_) {
        // Matches by the owner reference, so it finds nothing once the owner is marked dead;
        // freeDestroyed or runRoutines clears such routines.
        if (e->owner.get() == &owner && !e->stack.empty()) {
            e->stopped = true;
            if (!e->running) {
                destroyRoutine(*e);
            }
        }
    }
}

void World::runRoutines() {
    // Routines started during this loop ran to their first wait already and wait for a later frame.
    for (size_t i = 0; i < routines_.size(); ++i) {
        // This reference stays valid when a resumed routine starts others, because the entries are
        // allocated separately and only the pointers to them move.
        RoutineEntry& e = *routines_[i];
        // A routine that began to wait in frame 7 is looked at again in frame 8 at the earliest,
        // even if its time is already up.
        if (e.stack.empty() || e.frame >= time_.frameCount) {
            continue;
        }
        if (!e.owner) {
            destroyRoutine(e);
            continue;
        }
        if (e.resumeAt >= 0) {
            double now = e.real ? time_.unscaledTime : time_.time;
            if (now + kTimeEpsilon < e.resumeAt) {
                continue;
            }
        }
        advanceRoutine(e);
    }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return e->stack.empty(); });
}

// ---- Physics callbacks ----

void World::sendTriggerEnter(Object& object, Collider& other) {
    // The size and both flags are read again for each component, since a callback may add
    // components, disable a later one or destroy the object. The two methods below follow the same
    // rule.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Behaviour& b = *object.components_[i];
        if (b.live_ && !object.destroyed_) {
            b.onTriggerEnter(other);
        }
    }
}

void World::sendTriggerExit(Object& object, Collider& other) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Behaviour& b = *object.components_[i];
        if (b.live_ && !object.destroyed_) {
            b.onTriggerExit(other);
        }
    }
}

void World::sendCollision(Object& object, const Collision& collision) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Behaviour& b = *object.components_[i];
        if (b.live_ && !object.destroyed_) {
            b.onCollision(collision);
        }
    }
}

// ---- Scenes ----

void World::registerScene(const std::string& name, SceneBuilder builder) {
    scenes_[name] = std::move(builder);
}

bool World::hasScene(std::string_view name) const {
    return scenes_.find(name) != scenes_.end();
}

std::vector<std::string> World::sceneNames() const {
    std::vector<std::string> names;
    for (auto& [name, builder] : scenes_) {
        names.push_back(name);
    }
    return names;
}

bool World::buildScene(const std::string& name, std::string& error) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        error = "no scene named \"" + name + "\"";
        return false;
    }
    // Copy: a builder may register scenes while it runs.
    SceneBuilder builder = it->second;
    beginBuild();
    // The builder works beside the running scene. On success the new objects stay staged for
    // commitStaged; on failure they are discarded and the running scene is untouched.
    bool ok = builder(*this, error);
    endBuild();
    if (!ok) {
        discardStaged();
    }
    return ok;
}

std::vector<Object*> World::topmostStaged() const {
    std::vector<Object*> out;
    std::function<void(Object&)> visit = [&](Object& o) {
        // Does not look below a staged object: its subtree is detached or committed together with
        // it. A staged child under a committed parent is still found.
        if (o.staged_) {
            out.push_back(&o);
            return;
        }
        for (auto& c : o.children_) {
            visit(*c);
        }
    };
    for (auto& r : roots_) {
        visit(*r);
    }
    return out;
}

void World::discardStaged() {
    ++building_;
    std::vector<Object*> staged = topmostStaged();
    // Their objects and components may wait in the graveyards already; they are freed here.
    auto isStaged = [](const Object* o) { return o->staged_; };
    // The graveyards are filtered while the objects still exist, since the tests read through
    // these pointers.
    std::erase_if(graveyard_, isStaged);
    std::erase_if(componentGraveyard_, [&](const Behaviour* b) { return isStaged(b->object_); });
    std::vector<std::unique_ptr<Object>> dead;
    for (Object* o : staged) {
        markDestroyed(*o);
        // Held until the function returns, so hooks of trees destroyed later in the loop can still
        // reach the earlier ones.
        dead.push_back(detach(*o));
    }
    --building_;
}

void World::unloadScene() {
    // Systems are told first, while the old scene's objects are still there. Staged roots are
    // spared below because they belong to the scene about to take over.
    for (auto& s : systems_) {
        s->onSceneUnload();
    }
    for (auto& r : roots_) {
        if (!r->kept_ && !r->staged_) {
            destroy(r.get());
        }
    }
    freeDestroyed();
}

void World::commitStaged() {
    std::vector<Object*> staged = topmostStaged();
    for (Object* top : staged) {
        // All flags are cleared before any activation, so a hook in one tree can already find
        // objects in another.
        top->walk(true, [](Object& o) {
            o.staged_ = false;
            return true;
        });
    }
    for (Object* o : staged) {
        activateTree(*o);
    }
}

bool World::loadSceneNow(const std::string& name, std::string* error) {
    std::string why;
    // Building comes before unloading, so a failed build leaves the old scene running. For a while
    // both scenes are in memory.
    if (!buildScene(name, why)) {
        log::error("engine", "scene \"" + name + "\" not loaded: " + why);
        if (error) {
            *error = why;
        }
        return false;
    }
    unloadScene();
    // Set before commitStaged, so the new scene's hooks run with the new name in place.
    sceneName_ = name;
    commitStaged();
    for (auto& s : systems_) {
        s->onSceneLoaded(name);
    }
    return true;
}

bool World::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        log::error("engine", "no scene named \"" + name + "\" to load");
        return false;
    }
    // Only noted here; step loads it at its end. A second request before that replaces the first.
    // True means the name is registered, not that the load succeeded.
    pendingScene_ = name;
    return true;
}

std::shared_ptr<SceneLoad> World::loadSceneInBackground(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->scene = name;
    if (!hasScene(name)) {
        // An unknown name still yields a load object, already finished and failed, so callers need
        // no null check.
        load->failed = true;
        load->done = true;
        load->error = "no scene named \"" + name + "\"";
        log::error("engine", load->error);
        return load;
    }
    backgroundLoads_.push_back(load);
    return load;
}

// ---- The frame ----

std::unique_ptr<Object> World::detach(Object& o) {
    auto& from = o.parent_ ? o.parent_->children_ : roots_;
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == &o) {
            // Ownership passes to the caller, who decides when the object is freed.
            std::unique_ptr<Object> owned = std::move(*it);
            from.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void World::freeDestroyed() {
    // Routines of dead components go before the memory they might point into.
    for (auto& e : routines_) {
        // A routine that is executing right now is skipped; advanceRoutine destroys it once it
        // suspends and its owner is found gone.
        if (!e->owner && !e->running && !e->stack.empty()) {
            destroyRoutine(*e);
        }
    }
    for (Behaviour* b : componentGraveyard_) {
        Object* o = b->object_;
        if (o->destroyed_) {
            continue;  // freed with its object below
        }
        std::erase_if(o->components_, [b](const std::unique_ptr<Behaviour>& c) { return c.get() == b; });
    }
    componentGraveyard_.clear();

    std::vector<std::unique_ptr<Object>> dead;
    for (Object* o : graveyard_) {
        // If a child and then its parent are destroyed, both are listed here, but only the parent
        // is detached and the child is freed with it. Freeing waits until after the loop because
        // the climb reads parent_ of objects that are themselves dead.
        bool ancestorDead = false;
        for (Object* p = o->parent_; p; p = p->parent_) {
            if (p->destroyed_) {
                ancestorDead = true;
                break;
            }
        }
        if (ancestorDead) {
            continue;
        }
        dead.push_back(detach(*o));
    }
    graveyard_.clear();
    dead.clear();
}

void World::step(float unscaledDt) {
    inStep_ = true;
    Time& t = time_;
    float dt = std::max(0.0f, unscaledDt);
    t.unscaledDeltaTime = dt;
    // The cap applies before the scale: 0.5 s with a maximum of 0.1 and a scale of 2 gives 0.2 s.
    // unscaledTime still advances by the full 0.5 s.
    t.deltaTime = std::min(dt, t.maximumDeltaTime) * std::max(0.0f, t.timeScale);
    t.time += t.deltaTime;
    t.unscaledTime += dt;
    // Raised before any hook runs, so calls and waits made during this step carry its number and
    // come due in a later one.
    ++t.frameCount;

    // 1. Input and UI dispatch.
    for (size_t i = 0; i < systems_.size(); ++i) {
        systems_[i]->onInput();
    }
    // 2. First-frame steps.
    runStarts();
    // 3. Fixed steps on game time.
    fixedAccumulator_ += t.deltaTime;
    // The fixed loop puts the fixed length into deltaTime; the frame's own value is restored
    // afterwards for the per-frame steps.
    float frameDelta = t.deltaTime;
    // With a fixed step of 0.02 and 0.05 accumulated, this runs twice and carries 0.01 over. A
    // fixed step of zero or less would never use up the time, hence the first test.
    while (t.fixedDeltaTime > 0 && fixedAccumulator_ + kTimeEpsilon >= t.fixedDeltaTime) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.deltaTime = t.fixedDeltaTime;
        eachStep(0, Behaviour::kFixedStep, [](Behaviour& b) { b.onFixedStep(); });
        for (size_t i = 0; i < systems_.size(); ++i) {
            systems_[i]->onFixedStep(t.fixedDeltaTime);
        }
    }
    t.deltaTime = frameDelta;
    // 4. Per-frame steps, delayed calls, routines.
    eachStep(1, Behaviour::kFrameStep, [](Behaviour& b) { b.onFrame(); });
    runInvocations();
    runRoutines();
    // 5. Late steps.
    eachStep(2, Behaviour::kLateStep, [](Behaviour& b) { b.onLateFrame(); });
    // 6. Animation.
    for (size_t i = 0; i < systems_.size(); ++i) {
        systems_[i]->onAnimate();
    }
    // 7. Destruction and scene switches.
    freeDestroyed();
    // Done after all the step lists have been walked, when positions may change.
    compactSteps();
    for (size_t i = 0; i < backgroundLoads_.size(); ++i) {
        auto load = backgroundLoads_[i];
        int frames = backgroundLoadFrames < 1 ? 1 : backgroundLoadFrames;
        // With 3 frames, progress goes 0.3, 0.6, 0.9 and the scene is then built and switched
        // within that one step. The margin in the next test absorbs float rounding.
        load->progress = std::min(0.9f, load->progress + 0.9f / static_cast<float>(frames));
        if (load->progress >= 0.9f - 1e-4f) {
            // Removed before loading, because hooks of the new scene may add background loads to
            // this vector; the local shared pointer keeps this one alive. At index 0, --i wraps
            // around and the loop's ++i brings it back to 0.
            backgroundLoads_.erase(backgroundLoads_.begin() + static_cast<long>(i));
            --i;
            std::string error;
            if (loadSceneNow(load->scene, &error)) {
                load->progress = 1;
            } else {
                load->failed = true;
                load->error = error;
                if (onLoadFailed) {
                    onLoadFailed(error);
                }
            }
            // Set last, after either outcome, so progress or error is already filled in when a
            // caller sees it.
            load->done = true;
        }
    }
    if (!pendingScene_.empty()) {
        // Emptied before the load, so a loadScene call made by the new scene's hooks is kept for
        // the end of the next step.
        std::string name = std::exchange(pendingScene_, {});
        std::string error;
        if (!loadSceneNow(name, &error) && onLoadFailed) {
            onLoadFailed(error);
        }
    }
    // Needed again because the scene switches above may have emptied slots in the step lists.
    compactSteps();
    input_.endFrame();
    inStep_ = false;
}

}  // namespace platform
