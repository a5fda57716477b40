/*
 * Implements a node of the scene tree, which owns its children and components and points back to
 * its parent and world. Active state is pushed down the tree as soon as it changes, and the world
 * is then told to run the matching hooks. World transforms work the other way: a change marks the
 * subtree dirty, and cacheWorld recomputes from the ancestors down when a pose is read. Setters
 * that take world values convert them to the parent's space and store local ones.
 */
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
namespace {

// One counter serves every object, so a new stamp is larger than all earlier ones.
// transformVersion depends on this.
uint64_t nextTransformVersion() {
    static uint64_t counter = 1;
    return ++counter;
}

}  // namespace

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Object::~Object() {
    // Children first, then components, with no hooks: the world ran those when it destroyed us.
    children_.clear();
    components_.clear();
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Taken before the flags change, because applyActivation compares it with the state
    // afterwards. Under an inactive parent both are false and no hooks run.
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    applyActivation(was);
}

void Object::applyActivation(bool wasActive) {
    propagateActive();
    // The flags are up to date by now even when the hooks are held back.
    if (destroyed_ || staged_ || world_->building()) {
        return;
    }
    if (!wasActive && activeInHierarchy_) {
        world_->activateTree(*this);
    } else if (wasActive && !activeInHierarchy_) {
        world_->deactivateTree(*this);
    }
}

void Object::propagateActive() {
    // Reads the parent's flag, so a parent has to be updated before its children.
    activeInHierarchy_ = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    for (auto& c : children_) {
        c->propagateActive();
    }
}

Object* Object::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return children_[static_cast<size_t>(index)].get();
}

// Follows "a/b" one level at a time and takes the first live child with each name. It does not go
// back: if two children are called "a" and only the second has a "b", the result is null. An empty
// path gives null too.
Object* Object::find(std::string_view path) const {
    const Object* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto& c : at->children_) {
            if (!c->destroyed_ && c->name_ == part) {
                next = c.get();
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(at == this ? nullptr : at);
}

int Object::siblingIndex() const {
    if (!parent_) {
        return 0;
    }
    for (size_t i = 0; i < parent_->children_.size(); ++i) {
        if (parent_->children_[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

std::string Object::path() const {
    if (!parent_) {
        return name_;
    }
    return parent_->path() + "/" + name_;
}

Object* Object::root() {
    Object* o = this;
    while (o->parent_) {
        o = o->parent_;
    }
    return o;
}

// Leaves out the ancestor's own switch. If the ancestor is not above this object, the walk goes on
// to the root.
bool Object::activeBelow(const Object& ancestor) const {
    for (const Object* o = this; o && o != &ancestor; o = o->parent_) {
        if (!o->activeSelf()) {
            return false;
        }
    }
    return true;
}

// An object counts as a child of itself here, and a null ancestor gives false.
bool Object::isChildOf(const Object* ancestor) const {
    for (const Object* o = this; o; o = o->parent_) {
        if (o == ancestor) {
            return true;
        }
    }
    return false;
}

void Object::setParent(Object* parent, bool keepWorldPose) {
    // Moving an object below itself or its own descendant would close a loop in the tree and in
    // its ownership.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(this))) {
        return;
    }
    // Read before the move, while the old parent still defines the world pose.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();

    std::unique_ptr<Object> self = world_->detach(*this);
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else {
        world_->roots_.push_back(std::move(self));
    }

    if (keepWorldPose) {
        Vec3 parentScale = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        // An axis on which the new parent's scale is zero cannot be undone, so the world scale is
        // kept as the local value. Otherwise a world scale of 6 under a parent scale of 2 gives a
        // local 3.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
        markTransformChanged();
        setPositionAndRotation(worldPos, worldRot);
    } else {
        // The local values stay, but their world result depends on the new parent. Marking also
        // keeps the dirty rule intact when a clean object lands under a dirty parent.
        markTransformChanged();
    }

    // The argument still holds the state under the old parent, so moving between active and
    // inactive parents runs the hooks.
    applyActivation(activeInHierarchy_);
}

void Object::markTransformChanged() {
    // Stamped even when already dirty, so that a second change before the next read still shows in
    // transformVersion.
    ownTransformVersion_ = nextTransformVersion();
    if (worldDirty_) {
        // Every descendant of a dirty object is dirty already.
        return;
    }
    worldDirty_ = true;
    for (auto& c : children_) {
        c->markTransformChanged();
    }
}

uint64_t Object::transformVersion() const {
    uint64_t v = 0;
    // Takes the newest stamp on the way to the root, so moving an ancestor changes the result for
    // everything below it.
    for (const Object* o = this; o; o = o->parent_) {
        v = std::max(v, o->ownTransformVersion_);
    }
    return v;
}

void Object::cacheWorld() const {
    if (!worldDirty_) {
        return;
    }
    if (parent_) {
        // Ancestors are cleaned first, so a clean object never sits under a dirty one;
        // markTransformChanged's early return rests on this.
        parent_->cacheWorld();
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        worldScale_ = Vec3::scale(parent_->worldScale_, localScale_);
        // The offset is scaled, then rotated, then added: under an unrotated parent at x = 10 with
        // scale 2, a local x of 1 lands at 12.
        worldPosition_ = parent_->worldPosition_ +
                         parent_->worldRotation_ * Vec3::scale(parent_->worldScale_, localPosition_);
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    worldDirty_ = false;
}

void Object::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markTransformChanged();
}

void Object::setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    markTransformChanged();
}

void Object::setLocalScale(Vec3 s) {
    localScale_ = s;
    markTransformChanged();
}

Vec3 Object::position() const {
    cacheWorld();
    return worldPosition_;
}

Quat Object::rotation() const {
    cacheWorld();
    return worldRotation_;
}

Vec3 Object::lossyScale() const {
    cacheWorld();
    return worldScale_;
}

void Object::setPosition(Vec3 p) {
    if (parent_) {
        setLocalPosition(parent_->inverseTransformPoint(p));
    } else {
        setLocalPosition(p);
    }
}

void Object::setRotation(Quat q) {
    if (parent_) {
        // The conjugate is a true inverse only for unit quaternions, which setLocalRotation and
        // cacheWorld maintain by normalising.
        setLocalRotation(parent_->rotation().inverse() * q);
    } else {
        setLocalRotation(q);
    }
}

void Object::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Object::transformPoint(Vec3 local) const {
    cacheWorld();
    return worldPosition_ + worldRotation_ * Vec3::scale(worldScale_, local);
}

Vec3 Object::inverseTransformPoint(Vec3 world) const {
    cacheWorld();
    // Undoes transformPoint in reverse: translation, rotation, then scale. An axis with zero scale
    // has no inverse and gives 0.
    Vec3 d = worldRotation_.inverse() * (world - worldPosition_);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(d.x, worldScale_.x), safeDiv(d.y, worldScale_.y), safeDiv(d.z, worldScale_.z)};
}

Behaviour* Object::addComponent(const TypeInfo& type) {
    if (!type.create) {
        log::error("engine",
                   "\"" + type.name + "\" is a role of components; none can be added to \"" + name_ + "\"");
        return nullptr;
    }
    return attach(type.create(), &type);
}

Behaviour* Object::getComponent(const TypeInfo& type) const {
    for (auto& c : components_) {
        // Asks isInstance instead of comparing types, so a role that several component types share
        // can be looked up as well. The first match in the order of adding wins.
        if (!c->destroyed() && type.isInstance(c.get())) {
            return c.get();
        }
    }
    return nullptr;
}

Behaviour* Object::attach(std::unique_ptr<Behaviour> component, const TypeInfo* type) {
    // Kept as a plain pointer because the unique_ptr is moved into components_ below; the object
    // owns the component from then on.
    Behaviour* b = component.get();
    b->object_ = this;
    b->type_ = type ? type : detail::lookupType(typeid(*b));
    components_.push_back(std::move(component));
    if (destroyed_) {
        log::warn("engine", "component added to the destroyed object \"" + name_ + "\" never runs");
        return b;
    }
    // On a staged or inactive object, or while the world is building, the component is stored
    // without running its hooks here. Otherwise it is created before it is enabled.
    if (!staged_ && !world_->building() && activeInHierarchy_) {
        world_->createComponent(*b);
        world_->enableComponent(*b);
    }
    return b;
}

}  // namespace platform
