#include <cstdio>

#include "app/game.h"

namespace app {

int runValidateLevels(Game& game) {
    (void)game;
    std::fputs("nitroyard: validate-levels needs the levels' driving lines\n", stderr);
    return 2;
}

}  // namespace app
