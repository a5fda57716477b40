#include "objectives/register_types.h"

#include "objectives/check_point_manager.h"
#include "objectives/level_volumes.h"
#include "objectives/reset_manager.h"

namespace objectives {

void registerObjectivesTypes() {
    auto& t = platform::types();
    t.add<CheckPoint>();
    t.add<CheckPointManager>();
    t.add<FinishLine>();
    t.add<Collectable>();
    t.add<ResetPoint>();
    t.add<ResetManager>();
    t.add<GameOverTriger>();
}

}  // namespace objectives
