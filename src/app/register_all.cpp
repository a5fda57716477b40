/*
 * Runs the registration functions of the platform modules first and those of the widgets and game
 * modules after them, in one fixed sequence. A script's call command can reach a component type
 * only once that type is registered.
 */
#include "ads/register_types.h"
#include "app/game.h"
#include "dialogue/register_types.h"
#include "economy/register_types.h"
#include "gameplay/finish_celebration.h"
#include "gameplay/register_types.h"
#include "garage/register_types.h"
#include "menus/register_types.h"
#include "objectives/register_types.h"
#include "platform/anim/register_types.h"
#include "platform/audio/register_types.h"
#include "platform/physics/physics_types.h"
#include "platform/render/register_types.h"
#include "platform/ui/register_types.h"
#include "platform/vehicle/vehicle_types.h"
#include "results/register_types.h"
#include "settings/register_types.h"
#include "widgets/register_types.h"

namespace app {

void registerAllTypes() {
    platform::registerRenderTypes();
    platform::registerAnimTypes();
    platform::registerAudioTypes();
    platform::registerUiTypes();
    platform::registerPhysicsTypes();
    platform::vehicle::registerVehicleTypes();
    widgets::registerWidgetsTypes();
    dialogue::registerDialogueTypes();
    economy::registerEconomyTypes();
    ads::registerAdsTypes();
    gameplay::registerGameplayTypes();
    // FinishCelebration goes straight into the registry, right after the other gameplay types.
    // GameScriptHost::call looks up component types by name in this same registry.
    platform::types().add<gameplay::FinishCelebration>();
    objectives::registerObjectivesTypes();
    results::registerResultsTypes();
    menus::registerMenusTypes();
    settings::registerSettingsTypes();
    garage::registerGarageTypes();
}

}  // namespace app
