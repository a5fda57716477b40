/*
 * Adds the objective behaviours to the platform's type registry, after the session has registered
 * its own types. A new behaviour of this kind needs its own line in the list.
 */
#include "objectives/register_types.h"

#include "objectives/check_point_manager.h"
#include "objectives/level_props.h"
#include "objectives/level_volumes.h"
#include "objectives/reset_manager.h"
#include "objectives/road_rules.h"
#include "objectives/splash.h"
#include "objectives/tasks.h"
#include "objectives/ticket_zones.h"
#include "session/level_session.h"

namespace objectives {

void registerObjectivesTypes() {
    // Several types added below have fields that refer to LevelSession.
    session::registerSessionTypes();
    // Held by reference, so the additions reach the shared registry and not a copy.
    auto& t = platform::types();
    t.add<CheckPoint>();
    t.add<CheckPointManager>();
    t.add<FinishLine>();
    t.add<Collectable>();
    t.add<ResetPoint>();
    t.add<ResetManager>();
    t.add<GameOverTriger>();
    t.add<Splash>();
    t.add<SignalArea>();
    t.add<SpeedLimitArea>();
    t.add<TurnArea>();
    t.add<Parking>();
    t.add<ParkingProgress>();
    t.add<Barrier>();
    t.add<ForkLift>();
    t.add<ObjectRotation>();
    t.add<AnimationDelay>();
    t.add<Task>();
    t.add<TaskManager>();
}

}  // namespace objectives
