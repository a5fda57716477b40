#include <cstdio>

#include "app/game.h"
#ifdef NY_HAVE_DESKTOP
#include "app/desktop/desktop.h"
#endif
#include "app/options.h"
#include "platform/core/log.h"

namespace {

int fail(const std::string& message, int status) {
    std::fprintf(stderr, "nitroyard: %s\n", message.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = app::parseOptions(argc, argv, error);
    if (!options) {
        return fail(error, 2);
    }
    if (options->help) {
        std::fputs(app::helpText(), stdout);
        return 0;
    }
    app::Game game(*options);
    switch (game.openDataFolder(error)) {
        case app::Game::FolderStatus::Opened:
            break;
        case app::Game::FolderStatus::InUse:
            return fail(error, 1);
        case app::Game::FolderStatus::Failed:
            return fail(error, 2);
    }
    const auto& command = options->command;
    if (!command.empty() && command[0] == "prefs") {
        return app::runPrefsCommand(game, command);
    }
    if (!game.loadAssets(error)) {
        return fail(error, 2);
    }
    if (!command.empty() && command[0] == "save") {
        return app::runSaveCommand(game, command);
    }
    if (!command.empty() && command[0] == "check-assets") {
        return app::runCheckAssets(game);
    }
    if (!command.empty() && command[0] == "validate-levels") {
        return app::runValidateLevels(game);
    }
    if (!options->headless) {
#ifdef NY_HAVE_DESKTOP
        return app::desktop::runWindowed(game);
#else
        return fail("this build has no window; run it with --headless", 2);
#endif
    }
    return app::runHeadless(game);
}
