/*
 * Enters the component types of a vehicle scene in the registry that types() returns. The physics
 * and audio sets go in through their own register functions, then each vehicle component is added
 * by its class alone, with no name or field given here.
 */
#include "platform/vehicle/vehicle_types.h"

#include "platform/audio/register_types.h"
#include "platform/core/reflect.h"
#include "platform/physics/physics_types.h"
#include "platform/vehicle/blob_shadow.h"
#include "platform/vehicle/boost_flame.h"
#include "platform/vehicle/camera_shake.h"
#include "platform/vehicle/crash_effects.h"
#include "platform/vehicle/flip_back.h"
#include "platform/vehicle/ground_surface.h"
#include "platform/vehicle/mobile_input.h"
#include "platform/vehicle/skid_marks.h"
#include "platform/vehicle/speedometer.h"
#include "platform/vehicle/stunt_detector.h"
#include "platform/vehicle/stunt_popup.h"
#include "platform/vehicle/tyre_smoke.h"
#include "platform/vehicle/vehicle_engine.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/vehicle_root.h"
#include "platform/vehicle/wheel.h"

namespace platform::vehicle {

void registerVehicleTypes() {
    // VehicleRoot drives the Rigidbody beside it, so a caller gets the physics types from this
    // same call.
    registerPhysicsTypes();
    registerAudioTypes();  // the crash and boost sounds
    // VehicleRoot and Wheel name their loadable fields in their static reflect(), so a new tuning
    // field goes there and leaves this list unchanged.
    types().add<VehicleRoot>();
    types().add<Wheel>();
    types().add<VehicleEngine>();
    types().add<StuntDetector>();
    types().add<MobileInput>();
    types().add<VehicleInput>();
    types().add<FlipBack>();
    types().add<GroundSurface>();
    types().add<BlobShadow>();
    types().add<Speedometer>();
    types().add<StuntPopup>();
    types().add<CameraShake>();
    types().add<CrashEffects>();
    types().add<BoostFlame>();
    types().add<SkidMarks>();
    types().add<TyreSmoke>();
}

}  // namespace platform::vehicle
