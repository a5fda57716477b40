/*
 * Adds the four collider kinds and the rigid body to the type registry, which learns their fields
 * from the reflection data of the classes.
 */
#include "platform/physics/physics_types.h"

#include "platform/core/reflect.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace platform {

void registerPhysicsTypes() {
    types().add<BoxCollider>();
    types().add<SphereCollider>();
    types().add<CapsuleCollider>();
    types().add<MeshCollider>();
    types().add<Rigidbody>();
}

}  // namespace platform
