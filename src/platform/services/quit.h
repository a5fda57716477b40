#pragma once

namespace platform {

// Quitting the application: the game asks, the runner polls the flag after each frame and ends
// the run.
void requestQuit();
bool quitRequested();
// Clears the request (tests, a runner that starts again).
void clearQuitRequest();
// Whether the game can quit at all: a page in a browser cannot close itself, so its front end
// says no and the game offers no way out that would do nothing. True until set.
bool quitAvailable();
void setQuitAvailable(bool available);

}  // namespace platform
