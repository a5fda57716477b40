#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace platform {

class Behaviour;
class World;
struct TypeInfo;

// An object of a scene: name, tag, activation, a place in the hierarchy, a transform and the
// components attached to it. Objects are made and destroyed through the World.
class Object final : public Trackable {
public:
    ~Object() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    // Own flag, and effective: false when the object or any ancestor is inactive.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating creates (the first time) and enables the components of this object and of its
    // active children, depth first; deactivating disables them.
    void setActive(bool active);

    bool destroyed() const { return destroyed_; }
    World& world() const { return *world_; }

    // Hierarchy. Destroyed children stay counted until the end of the frame, as lookups skip them.
    Object* parent() const { return parent_; }
    void setParent(Object* parent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Object* child(int index) const;
    // A direct child by name, or a path of names joined by '/'; null when none (or destroyed).
    Object* find(std::string_view path) const;
    int siblingIndex() const;
    // Names from the root to this object, joined by '/'.
    std::string path() const;
    Object* root();
    bool isChildOf(const Object* ancestor) const;
    // Whether this object and each parent below `ancestor` are switched on: whether it shows
    // wherever `ancestor` does (an inactive ancestor's parts still answer for themselves).
    bool activeBelow(const Object& ancestor) const;

    // Transform. Local values are relative to the parent; world values to the scene.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
    Vec3 lossyScale() const;
    void setPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    void rotate(Vec3 localEulerDeg) { setLocalRotation(localRotation_ * Quat::euler(localEulerDeg)); }

    // Grows whenever this object's world pose may have changed (its own or an ancestor's).
    uint64_t transformVersion() const;

    // Components. A new component of an active object is created and enabled at once.
    template <class T>
    T* addComponent() {
        return static_cast<T*>(attach(std::make_unique<T>(), nullptr));
    }
    // Null for a role (an abstract class), which no component is of alone.
    Behaviour* addComponent(const TypeInfo& type);
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_) {
            if (auto* t = usable<T>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    Behaviour* getComponent(const TypeInfo& type) const;
    // On this object or below it, depth first in hierarchy order (the object, then its children in
    // sibling order); inactive objects are skipped unless asked for.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        walk(includeInactive, [&](Object& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        walk(includeInactive, [&](Object& o) {
            for (auto& c : o.components_) {
                if (auto* t = usable<T>(c.get())) {
                    out.push_back(t);
                }
            }
            return true;
        });
        return out;
    }
    // On this object or above it.
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_) {
            if (T* t = o->getComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }

    // Visits this object and its descendants depth first in hierarchy order while `fn` returns
    // true. Destroyed objects are skipped, inactive ones unless `includeInactive`.
    template <class Fn>
    bool walk(bool includeInactive, Fn&& fn) const {
        if (destroyed_ || (!includeInactive && !activeInHierarchy_)) {
            return true;
        }
        if (!fn(const_cast<Object&>(*this))) {
            return false;
        }
        for (size_t i = 0; i < children_.size(); ++i) {
            if (!children_[i]->walk(includeInactive, fn)) {
                return false;
            }
        }
        return true;
    }

private:
    friend class World;
    friend class Behaviour;

    Object(World& world, std::string name);

    template <class T>
    static T* usable(Behaviour* b);

    Behaviour* attach(std::unique_ptr<Behaviour> component, const TypeInfo* type);
    void propagateActive();
    // Recomputes the effective activation and runs the enable or disable steps it calls for.
    void applyActivation(bool wasActive);
    void markTransformChanged();
    void cacheWorld() const;

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool kept_ = false;    // survives scene loads
    bool staged_ = false;  // built by a scene load that has not been committed yet
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Behaviour>> components_;

    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable bool worldDirty_ = true;
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_{1, 1, 1};
    uint64_t ownTransformVersion_ = 1;
};

}  // namespace platform

#include "platform/core/behaviour.h"

namespace platform {

template <class T>
T* Object::usable(Behaviour* b) {
    if (b->destroyed()) {
        return nullptr;
    }
    return dynamic_cast<T*>(b);
}

}  // namespace platform
