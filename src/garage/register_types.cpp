/*
 * Adds the garage's component classes to the platform's shared type registry in a single call.
 */
#include "garage/register_types.h"

#include "garage/set_bike_textures.h"
#include "garage/stage_framing.h"
#include "garage/turntable.h"
#include "garage/upgrade_dialogue.h"
#include "garage/vehicle_color.h"
#include "garage/vehicle_detail.h"
#include "garage/vehicle_selection.h"
#include "garage/vehicle_texture.h"
#include "garage/vehicle_unlock.h"
#include "garage/vehicle_upgrade.h"

namespace garage {

void registerGarageTypes() {
    auto& t = platform::types();
    // A further garage component needs a line of its own here, or this call leaves it unknown to
    // the scene loader.
    t.add<VehicleSelection>();
    t.add<VehicleDetail>();
    t.add<VehicleUnlock>();
    t.add<UpgradeDialogue>();
    t.add<VehicleUpgrade>();
    t.add<VehicleTexture>();
    t.add<SetBikeTextures>();
    t.add<VehicleColor>();
    t.add<Turntable>();
    t.add<StageFraming>();
}

}  // namespace garage
