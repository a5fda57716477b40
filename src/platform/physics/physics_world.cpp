/*
 * Drives a Bullet world from the game's objects. Enabled colliders and bodies only register;
 * syncTransforms() later builds their Bullet side and passes on what game code changed since. A
 * fixed step then runs the listeners, feeds in the gathered forces, steps Bullet once, writes
 * poses and velocities back, and compares the touching pairs with those of the step before to send
 * callbacks. Rays run the same sync, so they see changes made between steps. Registration serials
 * order solids, pairs and callbacks, so that order does not depend on Bullet's.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/dynamics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {

// What a Bullet object's user pointer is.
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;

// Collision groups: static things never meet each other, triggers of the scene only meet things
// that move, and kinematic bodies only meet what they can push or sense.
constexpr int kStaticSolid = 1 << 6;
constexpr int kStaticTrigger = 1 << 7;
constexpr int kDynamic = 1 << 8;
constexpr int kKinematic = 1 << 9;
constexpr int kSensor = 1 << 10;  // a trigger that follows a body
// Bullet pairs two objects only if each one's mask holds the other's group, so the masks must stay
// symmetric: a bit added to one needs its partner in the other.
constexpr int kStaticSolidMask = kDynamic;
constexpr int kStaticTriggerMask = kDynamic | kKinematic | kSensor;
constexpr int kDynamicMask = kStaticSolid | kStaticTrigger | kDynamic | kKinematic | kSensor;
constexpr int kKinematicMask = kDynamic | kStaticTrigger | kSensor;
constexpr int kSensorMask = kStaticTrigger | kDynamic | kKinematic | kSensor;

// Solid surfaces closer than this count as touching (m); triggers need a true overlap.
constexpr float kTouchMargin = 0.01f;

bool isChildOrSelf(const Object& o, const Object& ancestor) {
    return &o == &ancestor || o.isChildOf(&ancestor);
}

// The pose carries no scale, because makeShape() has put that into the shape. The centre goes
// through transformPoint(), so the offset does follow the object's scale.
btTransform colliderPose(Collider& c) {
    Object& o = c.object();
    return bullet::transform(o.rotation(), o.transformPoint(c.center));
}

// Orders by the first serial, then the second: (2, 9) comes before (3, 1). collectPairs() sorts
// with it and dispatch() merges with it, so both must use the same order.
bool pairLess(uint32_t a0, uint32_t b0, uint32_t a1, uint32_t b1) {
    return a0 != a1 ? a0 < a1 : b0 < b1;
}

Vec3 absScale(Vec3 s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Bullet's default pools hold 4096 contacts and as many collision algorithms, every one of them
// written when the pool is made (about 4 MB); a level has a few dozen touching pairs, and past its
// pool Bullet takes what it needs from the heap.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

// The Bullet world holds plain pointers to the configuration, dispatcher, broadphase and solver,
// so these must be built before it and destroyed after it.
PhysicsWorld::PhysicsWorld(World& world)
    : world_(world),
      config_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                config_.get())) {
    dynamics_->setGravity(bullet::toBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world's systems must not reach back into a freed world.
    for (Collider* c : colliders_) {
        // No rebuild of the owner here: the bodies are destroyed right after this loop.
        unbind(*c, false);
        c->physics_ = nullptr;
    }
    for (Rigidbody* rb : bodies_) {
        destroyBody(*rb);
        rb->physics_ = nullptr;
    }
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
    return *dynamics_;
}

void PhysicsWorld::setRecomputeStaticBounds(bool on) {
    dynamics_->setRecomputeStaticBounds(on);
}

void PhysicsWorld::setGravity(Vec3 g) {
    if (!bullet::finite(g)) {
        return;
    }
    gravity_ = g;
    dynamics_->setGravity(bullet::toBt(g));
    // Bullet passes new gravity only to bodies that are awake. Rebuilding the bodies reaches the
    // sleeping ones too and wakes them, so a body at rest reacts to the change.
    for (Rigidbody* rb : bodies_) {
        rb->dirty_ = true;
    }
    structureDirty_ = true;
}

// ---- Registration ----

void PhysicsWorld::addCollider(Collider& c) {
    if (c.physics_ == this) {
        return;
    }
    // Only registers. The shape is made by the next syncTransforms(), so a body registered after
    // its colliders is still found as their owner. A collider that is enabled again gets a new
    // serial and moves to the end of the callback order.
    c.physics_ = this;
    c.serial_ = nextSerial_++;
    c.bound_ = false;
    colliders_.push_back(&c);
    structureDirty_ = true;
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (c.physics_ != this) {
        return;
    }
    // Its pairs are forgotten, so no exit callback follows for a collider that was disabled or
    // destroyed while touching something. Enabled again in the same place, it enters anew.
    purgePairs(c);
    unbind(c, true);
    std::erase(colliders_, &c);
    c.physics_ = nullptr;
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.physics_ == this) {
        return;
    }
    rb.physics_ = this;
    rb.serial_ = nextSerial_++;
    rb.dirty_ = true;
    bodies_.push_back(&rb);
    // Colliders already bound below this object may be static or part of a body higher up. They
    // are let go here, so that the next sync looks up their owner again.
    unbindUnder(rb);
    structureDirty_ = true;
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    if (rb.physics_ != this) {
        return;
    }
    // Solids and triggers of the body are both released. They stay registered, and the next sync
    // binds them again, as static colliders or to another registered body. No rebuild is asked
    // for, since the body itself goes next.
    for (Collider* c : colliders_) {
        if (c->owner_ == &rb) {
            unbind(*c, false);
        }
    }
    destroyBody(rb);
    std::erase(bodies_, &rb);
    rb.physics_ = nullptr;
    structureDirty_ = true;
}

void PhysicsWorld::unbindUnder(Rigidbody& rb) {
    for (Collider* c : colliders_) {
        if (c->bound_ && isChildOrSelf(c->object(), rb.object())) {
            unbind(*c, true);
        }
    }
}

void PhysicsWorld::addStepListener(PhysicsStepListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) {
        listeners_.push_back(&listener);
    }
}

void PhysicsWorld::removeStepListener(PhysicsStepListener& listener) {
    std::erase(listeners_, &listener);
}

// ---- Bullet objects ----

void PhysicsWorld::unbind(Collider& c, bool rebuildOwner) {
    // A collider has either a Bullet object of its own (static ones and triggers) or a place in
    // its owner's compound. Either way Bullet must let go of the shape before it is freed at the
    // end.
    if (c.own_) {
        // staleAabbs_ and watched_ hold plain pointers: the first is cleaned now, the second is
        // refilled before syncTransforms() next reads it.
        std::erase(staleAabbs_, c.own_.get());
        watchedStale_ = true;
        dynamics_->removeCollisionObject(c.own_.get());
        c.own_.reset();
    } else if (c.owner_) {
        Rigidbody& rb = *c.owner_;
        std::erase(rb.solids_, &c);
        rb.dirty_ = true;
        structureDirty_ = true;
        if (rebuildOwner && rb.body_) {
            // Rebuilt now, so that the compound never holds the shape freed below.
            rebuildBody(rb);
        } else if (rb.compound_ && c.shape_) {
            // Here the body is not rebuilt, because it is about to be destroyed or does not exist
            // yet, but its compound must still drop the pointer to this shape.
            rb.compound_->removeChildShape(c.shape_.get());
        }
    }
    // syncTransforms() looks for unbound colliders only when structureDirty_ is set; without this,
    // a released collider would stay without a shape.
    if (c.bound_) {
        structureDirty_ = true;
    }
    c.shape_.reset();
    c.owner_ = nullptr;
    c.bound_ = false;
}

void PhysicsWorld::bind(Collider& c) {
    // Set before anything can fail, so a collider without a usable shape is not tried again, with
    // its warning, in every sync.
    c.bound_ = true;
    Rigidbody* owner = c.object().getComponentInParent<Rigidbody>();
    // A body that is not registered here, such as a disabled one, does not count as an owner; the
    // collider is then treated as static.
    if (owner && owner->physics_ != this) {
        owner = nullptr;
    }
    c.shape_ = c.makeShape(absScale(c.object().lossyScale()));
    if (!c.shape_) {
        return;
    }
    if (owner && !c.isTrigger) {
        // The rejected collider stays bound, but with no shape and no owner, so it takes part in
        // nothing until it is released and bound again.
        if (c.shape_->isConcave()) {
            log::warn("physics", "\"" + c.object().path() +
                                     "\": a mesh collider cannot be part of a body; it is ignored");
            c.shape_.reset();
            return;
        }
        c.owner_ = owner;
        // solids_ stays sorted by serial. rebuildBody() adds the compound's children in this
        // order, so child i is solids_[i], which solidAt() relies on, and the first entry gives
        // the body its friction and bounciness.
        auto at = std::lower_bound(owner->solids_.begin(), owner->solids_.end(), c.serial_,
                                   [](const Collider* x, uint32_t s) { return x->serial_ < s; });
        owner->solids_.insert(at, &c);
        owner->dirty_ = true;
        return;
    }
    // Static solids and triggers arrive here. A trigger remembers its owner but is not in solids_,
    // so it adds neither shape nor inertia to the body.
    c.owner_ = owner;
    c.own_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.own_;
    o.setCollisionShape(c.shape_.get());
    o.setUserPointer(&c);
    o.setUserIndex(kColliderTag);
    o.setFriction(std::isfinite(c.friction) ? std::max(0.0f, c.friction) : 0.0f);
    o.setRestitution(std::isfinite(c.bounciness) ? math::clamp01(c.bounciness) : 0.0f);
    int flags = c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    int group = kStaticSolid;
    int mask = kStaticSolidMask;
    if (owner) {
        // Bullet skips a pair when both sides are inactive. A sensor that never goes to sleep
        // therefore still notices a sleeping body.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o.setActivationState(DISABLE_DEACTIVATION);
        group = kSensor;
        mask = kSensorMask;
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // The first step sets the bounding box once and then pins the entry, so a static collider
        // costs no box update while it stands still.
        o.setUserIndex2(DynamicsWorld::kStaticMoved);
        if (c.isTrigger) {
            group = kStaticTrigger;
            mask = kStaticTriggerMask;
        }
    }
    o.setCollisionFlags(flags);
    btTransform pose = colliderPose(c);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    c.syncedVersion_ = c.object().transformVersion();
    watchedStale_ = true;
    dynamics_->addCollisionObject(&o, group, mask);
}

void PhysicsWorld::destroyBody(Rigidbody& rb) {
    if (rb.body_) {
        std::erase(staleAabbs_, rb.body_.get());
        dynamics_->removeRigidBody(rb.body_.get());
    }
    // The body goes first, because it points at the motion state and the shapes released after it.
    rb.body_.reset();
    rb.motion_.reset();
    rb.compound_.reset();
    rb.placeholder_.reset();
    rb.solids_.clear();
    rb.dirty_ = true;
}

void PhysicsWorld::rebuildBody(Rigidbody& rb) {
    // Bullet fixes a body's collision group when it is added, so the body is taken out here and
    // added again at the end. The btRigidBody itself is kept if there is one, so pointers to it
    // stay valid.
    if (rb.body_) {
        dynamics_->removeRigidBody(rb.body_.get());
    }
    Object& obj = rb.object();
    Quat rot = obj.rotation();
    Quat inv = rot.inverse();
    Vec3 com = bullet::finite(rb.centerOfMass) ? rb.centerOfMass : Vec3{};
    rb.scaledCom_ = Vec3::scale(com, obj.lossyScale());
    // Bullet puts a body's origin at its centre of mass, so the whole compound is shifted.
    // Example: an unrotated object at (0, 1, 0) with scale 2 and centerOfMass (0, -0.5, 0) has
    // scaledCom_ (0, -1, 0) and origin (0, 0, 0); a collider centred on the object then sits at
    // local (0, 1, 0). writeBack() undoes the same shift.
    Vec3 origin = obj.position() + rot * rb.scaledCom_;

    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(rb.solids_.size()));
    for (Collider* s : rb.solids_) {
        Object& so = s->object();
        Vec3 local = inv * (so.transformPoint(s->center) - origin);
        compound->addChildShape(bullet::transform(inv * so.rotation(), local), s->shape_.get());
    }
    btCollisionShape* shape = compound.get();
    bool hollow = rb.solids_.empty();
    if (hollow) {
        // A body without solid colliders still moves; a tiny sphere that touches nothing stands in.
        if (!rb.placeholder_) {
            rb.placeholder_ = std::make_unique<btSphereShape>(0.05f);
        }
        shape = rb.placeholder_.get();
    }

    bool kinematic = rb.isKinematic;
    // Mass 0 tells Bullet that nothing can push the body, which is what a kinematic one needs; its
    // inertia then stays zero as well.
    float mass = kinematic ? 0.0f : rb.safeMass();
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        shape->calculateLocalInertia(mass, inertia);
    }
    btTransform pose = bullet::transform(rot, origin);
    // Only kinematic bodies have a motion state: Bullet reads their target pose from it in each
    // step. Poses of dynamic bodies are read straight from the body in writeBack().
    if (kinematic && !rb.motion_) {
        rb.motion_ = std::make_unique<btDefaultMotionState>(pose);
    }
    if (!rb.body_) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, kinematic ? rb.motion_.get() : nullptr, shape,
                                                      inertia);
        rb.body_ = std::make_unique<btRigidBody>(info);
    } else {
        rb.body_->setCollisionShape(shape);
        rb.body_->setMassProps(mass, inertia);
        rb.body_->setMotionState(kinematic ? rb.motion_.get() : nullptr);
    }
    // Freed only now, after setMotionState(nullptr) has made the body forget it.
    if (!kinematic) {
        rb.motion_.reset();
    } else {
        rb.motion_->setWorldTransform(pose);
    }
    // This frees the previous compound, which is possible only because the body already points at
    // the new shape.
    rb.compound_ = std::move(compound);

    btRigidBody& body = *rb.body_;
    body.setUserPointer(&rb);
    body.setUserIndex(kBodyTag);
    // Bullet marks a body of mass 0 as static. That bit is cleared, so a kinematic body is treated
    // as one that moves; the other two are set again below if they still apply.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (hollow) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    body.setCollisionFlags(flags);
    // The plain setter cannot leave DISABLE_DEACTIVATION, so a body that turns from kinematic to
    // dynamic needs the forced one, or it would never sleep again.
    body.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    // A Bullet body has one friction and one restitution for all its shapes, so the collider
    // registered first decides. Without one, 0.6 and 0 stand in, the defaults of Collider.
    Collider* first = hollow ? nullptr : rb.solids_.front();
    body.setFriction(first && std::isfinite(first->friction) ? std::max(0.0f, first->friction) : 0.6f);
    body.setRestitution(first && std::isfinite(first->bounciness) ? math::clamp01(first->bounciness) : 0.0f);
    float drag = std::isfinite(rb.drag) ? math::clamp01(rb.drag) : 0.0f;
    float angularDrag = std::isfinite(rb.angularDrag) ? math::clamp01(rb.angularDrag) : 0.0f;
    body.setDamping(drag, angularDrag);
    int bodyFlags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!rb.useGravity) {
        bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    }
    body.setFlags(bodyFlags);
    body.setGravity(rb.useGravity ? bullet::toBt(gravity_) : btVector3(0, 0, 0));
    // Both poses are set, because Bullet derives a kinematic body's velocity from the difference
    // between them; a rebuild in a new place would otherwise look like a sudden rush.
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    Vec3 v = bullet::finite(rb.velocity) ? rb.velocity : Vec3{};
    Vec3 w = bullet::finite(rb.angularVelocity) ? rb.angularVelocity : Vec3{};
    body.setLinearVelocity(kinematic ? btVector3(0, 0, 0) : bullet::toBt(v));
    body.setAngularVelocity(kinematic ? btVector3(0, 0, 0) : bullet::toBt(w));
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());
    body.clearForces();
    dynamics_->addRigidBody(&body, kinematic ? kKinematic : kDynamic,
                            kinematic ? kKinematicMask : kDynamicMask);
    if (!rb.useGravity) {
        body.setGravity(btVector3(0, 0, 0));
    }

    // Copies of what this build used. syncTransforms() compares the public fields with them to
    // find what game code has assigned since, so a setting that is read above needs its copy here.
    rb.writtenVelocity_ = rb.velocity;
    rb.writtenAngularVelocity_ = rb.angularVelocity;
    rb.syncedVersion_ = obj.transformVersion();
    rb.builtKinematic_ = kinematic;
    rb.builtGravity_ = rb.useGravity;
    rb.builtMass_ = rb.mass;
    rb.builtCenterOfMass_ = rb.centerOfMass;
    rb.builtDrag_ = rb.drag;
    rb.builtAngularDrag_ = rb.angularDrag;
    rb.dirty_ = false;

    // Triggers that ride on this body never sense the body itself.
    for (Collider* c : colliders_) {
        if (c->own_ && c->owner_ == &rb) {
            c->own_->setIgnoreCollisionCheck(&body, true);
        }
    }
}

// ---- Each step ----

void PhysicsWorld::markAabbStale(btCollisionObject& o) {
    // Holds each object once, however often it moves between two steps.
    if (std::find(staleAabbs_.begin(), staleAabbs_.end(), &o) == staleAabbs_.end()) {
        staleAabbs_.push_back(&o);
    }
}

// Brings the bounding boxes of moved objects up to date for a ray, which would otherwise look for
// them at their old place. Entries handled here leave the list; those the ray skips stay in it.
void PhysicsWorld::refreshAabbs(const btCollisionObject* ignore, bool triggers) {
    std::erase_if(staleAabbs_, [&](btCollisionObject* o) {
        if (o == ignore ||
            (!triggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))) {
            return false;  // the ray skips it: it can wait for the step
        }
        dynamics_->updateSingleAabb(o);
        return true;
    });
}

// Carries the game's changes over to Bullet, in a fixed order: changed settings mark bodies dirty,
// new colliders are bound, dirty bodies are rebuilt, and then moved objects and assigned
// velocities are passed on. The later parts rely on the Bullet objects made by the earlier ones.
void PhysicsWorld::syncTransforms() {
    for (Rigidbody* rb : bodies_) {
        // Bit comparison on purpose: any assignment of a new value rebuilds, NaN included.
        if (rb->body_ && (rb->isKinematic != rb->builtKinematic_ || rb->useGravity != rb->builtGravity_ ||
                          !(rb->mass == rb->builtMass_) || !(rb->centerOfMass == rb->builtCenterOfMass_) ||
                          !(rb->drag == rb->builtDrag_) || !(rb->angularDrag == rb->builtAngularDrag_))) {
            rb->dirty_ = true;
            structureDirty_ = true;
        }
    }
    if (structureDirty_) {
        structureDirty_ = false;
        // Colliders before bodies: binding puts a solid into its owner's solids_ and marks the
        // owner dirty, so a body that gains several colliders is built once, with all of them.
        for (size_t i = 0; i < colliders_.size(); ++i) {
            if (!colliders_[i]->bound_) {
                bind(*colliders_[i]);
            }
        }
        for (Rigidbody* rb : bodies_) {
            if (rb->dirty_) {
                rebuildBody(*rb);
            }
        }
    }

    // Only colliders with a Bullet object of their own are watched; the pose of a body's solid is
    // held in the compound. The list is refilled when one was added or removed, not in each sync.
    if (watchedStale_) {
        watchedStale_ = false;
        watched_.clear();
        for (Collider* c : colliders_) {
            if (c->own_) {
                watched_.push_back({&c->object(), c, c->syncedVersion_});
            }
        }
    }
    for (Watched& w : watched_) {
        uint64_t v = w.object->transformVersion();
        if (v == w.version) {
            continue;
        }
        Collider* c = w.collider;
        // Both copies are needed: the entry's own for this loop, the collider's for when the list
        // is filled again.
        w.version = c->syncedVersion_ = v;
        btTransform pose = colliderPose(*c);
        c->own_->setWorldTransform(pose);
        c->own_->setInterpolationWorldTransform(pose);
        // The step passes over pinned entries, so a static collider that moved must lose its pin
        // to get a new box.
        if (c->own_->getUserIndex2() == DynamicsWorld::kStaticPinned) {
            c->own_->setUserIndex2(DynamicsWorld::kStaticMoved);
        }
        markAabbStale(*c->own_);
    }

    for (Rigidbody* rb : bodies_) {
        if (!rb->body_) {
            continue;
        }
        btRigidBody& body = *rb->body_;
        Object& obj = rb->object();
        uint64_t v = obj.transformVersion();
        // The version differs only if something other than writeBack() moved the object, since
        // writeBack() notes the version after its own move. A dynamic body is then put at the new
        // place, keeps its velocity and wakes up.
        if (v != rb->syncedVersion_) {
            rb->syncedVersion_ = v;
            Quat rot = obj.rotation();
            btTransform pose = bullet::transform(rot, obj.position() + rot * rb->scaledCom_);
            if (rb->builtKinematic_) {
                // Bullet derives the kinematic velocity from this target, so the body pushes.
                rb->motion_->setWorldTransform(pose);
            } else {
                body.setWorldTransform(pose);
                body.setInterpolationWorldTransform(pose);
                body.activate(true);
                markAabbStale(body);
            }
        }
        // Velocities assigned to a kinematic body are not passed on: its speed follows from how
        // its target moves, and writeBack() overwrites the fields.
        if (rb->builtKinematic_) {
            continue;
        }
        // A difference from the last value exchanged means that game code assigned one. If the
        // step reported (0, -3, 0) and a jump sets (0, 5, 0), the new velocity goes to Bullet; an
        // untouched field leaves a sleeping body asleep.
        if (!(rb->velocity == rb->writtenVelocity_)) {
            if (bullet::finite(rb->velocity)) {
                body.setLinearVelocity(bullet::toBt(rb->velocity));
                body.activate(true);
            }
            rb->writtenVelocity_ = rb->velocity;
        }
        if (!(rb->angularVelocity == rb->writtenAngularVelocity_)) {
            if (bullet::finite(rb->angularVelocity)) {
                body.setAngularVelocity(bullet::toBt(rb->angularVelocity));
                body.activate(true);
            }
            rb->writtenAngularVelocity_ = rb->angularVelocity;
        }
    }
}

// Hands over what was gathered since the last step. Forces act over the step, impulses change the
// velocity at once by impulse / mass, and velocity changes ignore the mass. For 2 kg and steps of
// 1/60 s, a force of 4 N adds about 0.033 m/s and an impulse of 4 Ns adds 2 m/s.
void PhysicsWorld::applyBodyInputs(Rigidbody& rb, float dt) {
    btRigidBody* body = rb.body_.get();
    if (body && !rb.builtKinematic_) {
        Vec3 zero{};
        bool any = false;
        if (!(rb.force_ == zero)) {
            body->applyCentralForce(bullet::toBt(rb.force_));
            any = true;
        }
        if (!(rb.torque_ == zero)) {
            body->applyTorque(bullet::toBt(rb.torque_));
            any = true;
        }
        if (!(rb.impulse_ == zero)) {
            body->applyCentralImpulse(bullet::toBt(rb.impulse_));
            any = true;
        }
        if (!(rb.angularImpulse_ == zero)) {
            body->applyTorqueImpulse(bullet::toBt(rb.angularImpulse_));
            any = true;
        }
        if (!(rb.velocityChange_ == zero)) {
            body->setLinearVelocity(body->getLinearVelocity() + bullet::toBt(rb.velocityChange_));
            any = true;
        }
        if (!(rb.angularVelocityChange_ == zero)) {
            body->setAngularVelocity(body->getAngularVelocity() + bullet::toBt(rb.angularVelocityChange_));
            any = true;
        }
        // Only real input wakes the body, so one that nobody pushes can stay asleep.
        if (any) {
            body->activate(true);
        }
        (void)dt;
    }
    // Cleared for kinematic bodies too, or their input would pile up and be released at once when
    // they become dynamic.
    rb.force_ = rb.torque_ = rb.impulse_ = rb.angularImpulse_ = rb.velocityChange_ =
        rb.angularVelocityChange_ = {};
    if (body) {
        // Noted before the solver runs, because a collision is reported after the step, when the
        // impact has already changed the velocities.
        rb.startVelocity_ = bullet::fromBt(body->getLinearVelocity());
        rb.startAngularVelocity_ = bullet::fromBt(body->getAngularVelocity());
        rb.startCom_ = bullet::fromBt(body->getWorldTransform().getOrigin());
    }
}

void PhysicsWorld::writeBack() {
    for (Rigidbody* rb : bodies_) {
        if (!rb->body_) {
            continue;
        }
        btRigidBody& body = *rb->body_;
        // The object's pose belongs to the game here, so only the velocities that Bullet derived
        // from its movement are reported.
        if (rb->builtKinematic_) {
            rb->velocity = rb->writtenVelocity_ = bullet::fromBt(body.getLinearVelocity());
            rb->angularVelocity = rb->writtenAngularVelocity_ = bullet::fromBt(body.getAngularVelocity());
            continue;
        }
        if (!body.isActive()) {
            continue;  // asleep: nothing moved
        }
        const btTransform& t = body.getWorldTransform();
        Vec3 pos = bullet::fromBt(t.getOrigin());
        Quat rot = bullet::fromBt(t.getRotation());
        Vec3 v = bullet::fromBt(body.getLinearVelocity());
        Vec3 w = bullet::fromBt(body.getAngularVelocity());
        Object& obj = rb->object();
        if (!bullet::finite(pos) || !bullet::finite(rot) || !bullet::finite(v) || !bullet::finite(w)) {
            log::warn("physics", "body of \"" + obj.path() +
                                     "\" lost its pose (not finite); it is stopped where it was");
            // The object still has its last good pose, since it is written only in the other
            // branch; the body is put back there at rest.
            Quat orot = obj.rotation();
            btTransform pose = bullet::transform(orot, obj.position() + orot * rb->scaledCom_);
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            v = w = {};
        } else {
            // Takes the shift of rebuildBody() back: a body origin at (0, 0, 0) with scaledCom_
            // (0, -1, 0) and no rotation puts the object at (0, 1, 0).
            obj.setPositionAndRotation(pos - rot * rb->scaledCom_, rot);
        }
        // Read after the move above, so that the next sync does not take it for a change by the
        // game.
        rb->syncedVersion_ = obj.transformVersion();
        rb->velocity = rb->writtenVelocity_ = v;
        rb->angularVelocity = rb->writtenAngularVelocity_ = w;
    }
}

// One step of exactly dt: with zero substeps allowed, Bullet neither splits nor interpolates it. A
// step of zero, negative or non-finite length is ignored, and so is one asked for during a running
// step.
void PhysicsWorld::onFixedStep(float dt) {
    if (!(dt > 0) || !std::isfinite(dt) || stepping_) {
        return;
    }
    stepping_ = true;
    syncTransforms();
    // Listeners run after the sync and before the inputs are applied, so rays they cast see
    // current poses and forces they add count in this step. The loop goes by index because a
    // listener may register another one, which can move the vector's storage.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        listeners_[i]->beforePhysicsStep(dt);
    }
    for (Rigidbody* rb : bodies_) {
        applyBodyInputs(*rb, dt);
    }
    // The step recomputes the bounding boxes of what moves (and of moved static colliders) before
    // it looks for contacts.
    dynamics_->stepSimulation(dt, 0, dt);
    staleAabbs_.clear();
    ++steps_;
    writeBack();
    // Reset before the callbacks, so that a ray cast from one of them syncs first and sees what
    // earlier callbacks changed.
    stepping_ = false;
    collectPairs(scratch_);
    dispatch(scratch_);
}

// ---- Contacts and callbacks ----

namespace {

// Finds the collider behind a Bullet object. An object with the collider tag has just one and
// ignores the index; for a body the index is the child of its compound.
Collider* resolve(const btCollisionObject* o, int index) {
    if (o->getUserIndex() == kColliderTag) {
        return static_cast<Collider*>(o->getUserPointer());
    }
    if (o->getUserIndex() != kBodyTag) {
        return nullptr;
    }
    const auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
    return rb->solidAt(index);
}

}  // namespace

// An index that names no child, such as -1, gives the first solid, so a hit without child
// information still lands on a collider of the body. Null means that the body has no solids, and
// callers then drop the contact.
Collider* Rigidbody::solidAt(int index) const {
    if (solids_.empty()) {
        return nullptr;
    }
    if (index >= 0 && static_cast<size_t>(index) < solids_.size()) {
        return solids_[static_cast<size_t>(index)];
    }
    return solids_.front();
}

// Reduces Bullet's contact points to one entry for each touching pair of colliders, sorted by
// serial and without duplicates, as dispatch() needs for its merge.
void PhysicsWorld::collectPairs(std::vector<Pair>& out) {
    out.clear();
    int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) {
            continue;
        }
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        bool trigger =
            (o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // Bullet also keeps points with a gap between the surfaces; overlap is a negative
        // distance. A gap of 0.004 m counts as touching for two solids but not for a trigger,
        // which needs 0 or less.
        float threshold = trigger ? 0.0f : kTouchMargin;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > threshold) {
                continue;
            }
            Collider* a = resolve(o0, pt.m_index0);
            Collider* b = resolve(o1, pt.m_index1);
            // Colliders of the same body never touch each other as far as the game is concerned,
            // and this includes a trigger that rides on the body.
            if (!a || !b || a == b || (a->owner_ && a->owner_ == b->owner_)) {
                continue;
            }
            // Bullet's normal points from the second object towards the first.
            Vec3 normal = bullet::fromBt(pt.m_normalWorldOnB);
            // The lower serial goes first, so that a pair looks the same in each step whichever
            // way round Bullet lists it. The normal is flipped along with it and keeps pointing
            // from b towards a.
            if (a->serial_ > b->serial_) {
                std::swap(a, b);
                normal = -normal;
            }
            Pair p;
            p.serialA = a->serial_;
            p.serialB = b->serial_;
            p.a = a;
            p.b = b;
            p.trigger = trigger;
            p.point = bullet::fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
            p.normal = normal;
            out.push_back(p);
            // Every point of a manifold belongs to the same two shapes.
            break;
        }
    }
    // A stable insertion sort: a step has few pairs, and unlike std::stable_sort it never allocates.
    for (size_t i = 1; i < out.size(); ++i) {
        Pair p = out[i];
        size_t j = i;
        while (j > 0 && pairLess(p.serialA, p.serialB, out[j - 1].serialA, out[j - 1].serialB)) {
            out[j] = out[j - 1];
            --j;
        }
        out[j] = p;
    }
    // One pair can come from several manifolds. Sorting has put its entries side by side, which
    // std::unique needs, and the first one stays.
    out.erase(std::unique(out.begin(), out.end(),
                          [](const Pair& x, const Pair& y) {
                              return x.serialA == y.serialA && x.serialB == y.serialB;
                          }),
              out.end());
}

void PhysicsWorld::purgePairs(const Collider& c) {
    // Lists that a running dispatch() is still working through keep their entries; usable() turns
    // them away there.
    std::erase_if(touching_, [&](const Pair& p) { return p.serialA == c.serial_ || p.serialB == c.serial_; });
}

// Asked again before each delivery, because any callback may disable or destroy either collider. A
// destroyed component's memory lasts until the end of the frame, so its pointer can still be
// followed here.
bool PhysicsWorld::usable(const Collider* c) const {
    return c && c->physics_ == this && c->isActiveAndEnabled();
}

namespace {

// The object of the body a collider belongs to, when that is another object than the collider's.
Object* bodyObject(const Collider& c) {
    // Null if the collider sits on the body's own object, which would otherwise get the same
    // callback twice.
    Rigidbody* rb = c.attachedRigidbody();
    if (!rb || rb->destroyed() || &rb->object() == &c.object()) {
        return nullptr;
    }
    return &rb->object();
}

Vec3 surfaceVelocity(const Collider& c, Vec3 point) {
    const Rigidbody* rb = c.attachedRigidbody();
    return rb ? rb->stepStartVelocityAt(point) : Vec3{};
}

}  // namespace

// Velocity of a point of the body before the step: the centre's motion plus the spin. With
// velocity (2, 0, 0), spin (0, 0, 3) and a point 1 m below the centre, the spin adds (3, 0, 0), so
// the point moves at (5, 0, 0).
Vec3 Rigidbody::stepStartVelocityAt(Vec3 point) const {
    return startVelocity_ + cross(startAngularVelocity_, point - startCom_);
}

// The collider's object hears first, then the object of its body if that is another one. The
// second delivery is dropped if the first callback disabled or destroyed either collider. Exits
// and collisions work the same way.
void PhysicsWorld::deliverEnter(Collider& self, Collider& other) {
    world_.sendTriggerEnter(self.object(), other);
    if (Object* o = bodyObject(self); o && usable(&self) && usable(&other)) {
        world_.sendTriggerEnter(*o, other);
    }
}

void PhysicsWorld::deliverExit(Collider& self, Collider& other) {
    world_.sendTriggerExit(self.object(), other);
    if (Object* o = bodyObject(self); o && usable(&self) && usable(&other)) {
        world_.sendTriggerExit(*o, other);
    }
}

void PhysicsWorld::deliverCollision(Collider& self, Collider& other, const Pair& p) {
    // The stored normal points towards a. The receiver expects it to point towards itself, so b
    // gets it reversed.
    Vec3 normal = &self == p.a ? p.normal : -p.normal;
    Collision hit{&other, p.relativeSpeed, p.point, normal, p.normalSpeed};
    world_.sendCollision(self.object(), hit);
    if (Object* o = bodyObject(self); o && usable(&self) && usable(&other)) {
        world_.sendCollision(*o, hit);
    }
}

// Compares the pairs of this step with those of the last one and tells both sides what changed;
// all exits go out before the first enter.
void PhysicsWorld::dispatch(const std::vector<Pair>& current) {
    // Kept between steps, so that their room is reused and a step does not allocate.
    std::vector<Pair>& exits = exits_;
    std::vector<Pair>& enters = enters_;
    exits.clear();
    enters.clear();
    size_t i = 0;
    size_t j = 0;
    // Walks both sorted lists together. With (1, 2) and (1, 5) touching before and (1, 5) and (3,
    // 4) now, (1, 2) becomes an exit, (3, 4) an enter, and (1, 5) is passed over because it goes
    // on.
    while (i < touching_.size() || j < current.size()) {
        if (j == current.size() ||
            (i < touching_.size() &&
             pairLess(touching_[i].serialA, touching_[i].serialB, current[j].serialA, current[j].serialB))) {
            exits.push_back(touching_[i++]);
        } else if (i == touching_.size() || pairLess(current[j].serialA, current[j].serialB,
                                                     touching_[i].serialA, touching_[i].serialB)) {
            enters.push_back(current[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    // Taken over before any callback runs: one that removes a collider purges its pairs from this
    // list, and a later assignment would bring them back.
    touching_ = current;

    for (const Pair& p : exits) {
        // Solid contacts end silently; only triggers report an exit.
        if (!p.trigger) {
            continue;
        }
        if (usable(p.a) && usable(p.b)) {
            deliverExit(*p.a, *p.b);
        }
        if (usable(p.a) && usable(p.b)) {
            deliverExit(*p.b, *p.a);
        }
    }
    for (Pair& p : enters) {
        if (!p.trigger && usable(p.a) && usable(p.b)) {
            // Uses the velocities from before the step. For a relative velocity of (3, -4, 0) and
            // a normal of (0, 1, 0), relativeSpeed is 5 and normalSpeed is 4.
            Vec3 relative = surfaceVelocity(*p.a, p.point) - surfaceVelocity(*p.b, p.point);
            p.relativeSpeed = relative.length();
            p.normalSpeed = std::fabs(dot(relative, p.normal));
        }
        // The collider with the lower serial is told first.
        for (int side = 0; side < 2; ++side) {
            if (!usable(p.a) || !usable(p.b)) {
                break;
            }
            Collider& self = side == 0 ? *p.a : *p.b;
            Collider& other = side == 0 ? *p.b : *p.a;
            if (p.trigger) {
                deliverEnter(self, other);
            } else {
                deliverCollision(self, other, p);
            }
        }
    }
}

// ---- Queries ----

int PhysicsWorld::solidContactCount(const Rigidbody& body) const {
    // Counts pairs of colliders as of the last step, not contact points: a body resting on one
    // floor with two of its colliders counts 2.
    int n = 0;
    for (const Pair& p : touching_) {
        if (p.trigger) {
            continue;
        }
        if (p.a->owner_ == &body || p.b->owner_ == &body) {
            ++n;
        }
    }
    return n;
}

namespace {

// The nearest hit of a ray. Boxes are hit exactly here, by slabs: Bullet's general convex ray
// test loses centimetres on the large boxes levels use as ground, which wheels would feel.
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* ignoreBody,
                bool triggers)
        : ClosestRayResultCallback(from, to), ignore(ignoreBody), hitTriggers(triggers) {}

    // Decides which objects the ray tests. Bullet's own version compares collision groups and is
    // not called, because a ray's default group is in none of the masks used here.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == ignore) {
            return false;
        }
        if (o->getUserIndex() == kBodyTag) {
            return static_cast<const Rigidbody*>(o->getUserPointer())->solidAt(0) != nullptr;
        }
        if (o->getUserIndex() != kColliderTag) {
            return false;
        }
        if (!hitTriggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) {
            return false;
        }
        // This serves static boxes and box triggers. A body's shape is a compound even when it
        // holds a single box, so that goes through Bullet's test.
        if (o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            // Bullet only asks through this const hook; the box is tested here instead of later.
            const_cast<RayCallback*>(this)->hitBox(o);
            return false;
        }
        return true;
    }

    // Works in the box's own axes, where the ray is a + t * d with t from 0 to 1, and keeps the
    // span of t that lies between all three pairs of faces. For half size 1 and a ray along x from
    // -5 to 5, the span is 0.4 to 0.6, so it hits at 0.4 with normal (-1, 0, 0).
    void hitBox(const btCollisionObject* o) {
        const auto* box = static_cast<const btBoxShape*>(o->getCollisionShape());
        btVector3 half = box->getHalfExtentsWithMargin();
        btTransform inv = o->getWorldTransform().inverse();
        btVector3 a = inv * m_rayFromWorld;
        btVector3 d = inv * m_rayToWorld - a;
        btScalar enter = 0;
        // Starting from the nearest hit so far rules out boxes that lie behind it.
        btScalar leave = m_closestHitFraction;
        int axis = -1;
        btScalar side = 0;
        for (int i = 0; i < 3; ++i) {
            // Parallel to these faces, the ray either runs between them all the way or misses the
            // box; dividing by d would be meaningless.
            if (btFabs(d[i]) < SIMD_EPSILON) {
                if (a[i] < -half[i] || a[i] > half[i]) {
                    return;
                }
                continue;
            }
            btScalar t0 = (-half[i] - a[i]) / d[i];
            btScalar t1 = (half[i] - a[i]) / d[i];
            btScalar s = -1;
            // A ray that runs towards the negative side enters through the positive face, so the
            // normal's sign turns too.
            if (t0 > t1) {
                std::swap(t0, t1);
                s = 1;
            }
            if (t0 > enter) {
                enter = t0;
                axis = i;
                side = s;
            }
            leave = std::min(leave, t1);
            if (enter > leave) {
                return;
            }
        }
        if (axis < 0 || enter >= m_closestHitFraction) {
            return;  // starts inside the box, or something nearer was hit already
        }
        btVector3 n(0, 0, 0);
        n[axis] = side;
        // Lowering the fraction makes Bullet pass over anything farther away in the rest of the
        // search.
        m_closestHitFraction = enter;
        m_collisionObject = o;
        m_hitNormalWorld = o->getWorldTransform().getBasis() * n;
        m_hitPointWorld = m_rayFromWorld.lerp(m_rayToWorld, enter);
        // Clears the child index that an earlier, farther hit may have left.
        child = -1;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet passes the child's index in this field. For a mesh it is the
        // number of a triangle, which raycast() does not use.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    const btCollisionObject* ignore;
    bool hitTriggers;
    int child = -1;
};

}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           const RaycastFilter& filter) {
    // Cleared first, so a miss or a refused ray leaves no old hit behind. The direction may have
    // any length except zero.
    hit = {};
    Vec3 dir = direction.normalized();
    if (!bullet::finite(origin) || !bullet::finite(direction) || dir.lengthSquared() == 0 ||
        !(maxDistance > 0) || !std::isfinite(maxDistance)) {
        return false;
    }
    // During a step the sync has already run, and the Bullet world must not be rebuilt under it.
    if (!stepping_) {
        syncTransforms();
    }
    btVector3 from = bullet::toBt(origin);
    btVector3 to = bullet::toBt(origin + dir * maxDistance);
    // Only a body registered in this world can be ignored. Triggers that ride on it are Bullet
    // objects of their own and are not covered.
    const btCollisionObject* ignore =
        filter.ignore && filter.ignore->physics_ == this ? filter.ignore->body_.get() : nullptr;
    // After the sync, because that is what fills the list of outdated boxes.
    refreshAabbs(ignore, filter.hitTriggers);
    RayCallback cb(from, to, ignore, filter.hitTriggers);
    dynamics_->rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.m_collisionObject) {
        return false;
    }
    const btCollisionObject* o = cb.m_collisionObject;
    Collider* c = o->getUserIndex() == kBodyTag ? resolve(o, cb.child) : resolve(o, -1);
    if (!c) {
        return false;
    }
    hit.collider = c;
    hit.point = bullet::fromBt(cb.m_hitPointWorld);
    hit.normal = bullet::fromBt(cb.m_hitNormalWorld).normalized();
    // The fraction runs over a ray of exactly maxDistance metres, since the direction was
    // normalised: 0.4 of 10 m is 4 m.
    hit.distance = static_cast<float>(cb.m_closestHitFraction) * maxDistance;
    return true;
}

}  // namespace platform
