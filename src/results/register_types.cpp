/*
 * Adds the result behaviours to the platform's type registry; a new one needs its own add call
 * here too.
 */
#include "results/register_types.h"

#include "results/game_over_stars.h"
#include "results/level_complete_dialogue.h"
#include "results/stars_fx.h"

namespace results {

void registerResultsTypes() {
    auto& t = platform::types();
    t.add<LevelCompleteDialogue>();
    t.add<LevelComplete>();
    t.add<LevelFail>();
    t.add<GameOver>();
    t.add<StarsFX>();
    t.add<GameOverStars>();
}

}  // namespace results
