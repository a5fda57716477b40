/*
 * Finds a scene's level session for its parts and registers the abstract role by name.
 */
#include "session/level_session.h"

#include "platform/core/log.h"

namespace session {

LevelSession* LevelSession::of(platform::World& world) {
    // The first match is enough, as a scene holds one session; callers must handle null.
    LevelSession* s = world.findFirst<LevelSession>();
    if (!s) {
        platform::log::warn("session",
                            "the scene has no level session (a GameManager): nothing ends the level");
    }
    return s;
}

platform::Reflect<LevelSession> LevelSession::reflect() {
    return platform::Reflect<LevelSession>("LevelSession");
}

void registerSessionTypes() {
    platform::types().add<LevelSession>();
}

}  // namespace session
