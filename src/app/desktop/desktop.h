#pragma once

namespace app {
class Game;
}

namespace app::desktop {

// Plays the game in a window until it quits or the window closes; with --screenshot, until the
// picture at --at seconds of game time is saved. Returns the exit status: 2 when no window can be
// opened (no display, no OpenGL 3.3), 1 when an input script or the screenshot failed.
int runWindowed(Game& game);

}  // namespace app::desktop
