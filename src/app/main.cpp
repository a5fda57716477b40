/*
 * Hands over to the window once startGame() has prepared a game; a status from it ends the process
 * at once.
 */
#include <cstdio>

#include "app/start.h"
#ifdef NY_HAVE_DESKTOP
#include "app/desktop/desktop.h"
#endif

int main(int argc, char** argv) {
    std::unique_ptr<app::Game> game;
    if (auto status = app::startGame(argc, argv, game)) {
        return *status;
    }
#ifdef NY_HAVE_DESKTOP
    return app::desktop::runWindowed(*game);
#else
    std::fputs("nitroyard: this build has no window; run it with --headless\n", stderr);
    return 2;
#endif
}
