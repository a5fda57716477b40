#pragma once

#include <memory>
#include <optional>

#include "app/game.h"

namespace app {

// What every front end does first: reads the command line, opens the data folder and the assets,
// and runs a command (prefs, save, check-assets, validate-levels) or the headless game to its end.
// Returns the exit status of such a run, or nothing when the game is to be played in a window,
// which the front end then does with `game`.
std::optional<int> startGame(int argc, const char* const* argv, std::unique_ptr<Game>& game);

}  // namespace app
