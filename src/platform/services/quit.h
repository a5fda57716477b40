#pragma once

namespace platform {

// Quitting the application: the game asks, the runner polls the flag after each frame and ends
// the run.
void requestQuit();
bool quitRequested();
// Clears the request (tests, a runner that starts again).
void clearQuitRequest();

}  // namespace platform
