/*
 * Fills the platform's shared type registry with the session types and the gameplay components.
 */
#include "gameplay/register_types.h"

#include "gameplay/car.h"
#include "gameplay/damage_smoke.h"
#include "gameplay/damage_tint.h"
#include "gameplay/driving_line.h"
#include "gameplay/finish_distance.h"
#include "gameplay/game_manager.h"
#include "gameplay/ghost_run.h"
#include "gameplay/level_loader.h"
#include "gameplay/level_manager.h"
#include "gameplay/player_smooth_follow.h"
#include "gameplay/speed_camera.h"
#include "gameplay/start_countdown.h"
#include "gameplay/steering.h"
#include "gameplay/ui_manager.h"
#include "gameplay/weather.h"

namespace gameplay {

// Each component is added by its own line, so a new one that scene files are to use needs both its
// include above and an add here.
void registerGameplayTypes() {
    auto& t = platform::types();
    // The session types come in through their own function, so whoever calls this one gets them as
    // well.
    session::registerSessionTypes();
    t.add<ResultPanel>();
    t.add<GameManager>();
    t.add<SpeedCamera>();
    t.add<Weather>();
    t.add<RainStreaks>();
    t.add<NightHeadlights>();
    t.add<NightSigns>();
    t.add<DamageSmoke>();
    t.add<DamageTint>();
    t.add<GhostRun>();
    t.add<FinishDistance>();
    t.add<LevelManager>();
    t.add<LevelLoader>();
    t.add<Car>();
    t.add<Vehicle>();
    t.add<CarStats>();
    t.add<UiManager>();
    t.add<TestMode>();
    t.add<DrivingLine>();
    t.add<PlayerSmoothFollow>();
    t.add<Steering>();
    t.add<StartCountdown>();
}

}  // namespace gameplay
