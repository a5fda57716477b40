/*
 * Takes the start in a fixed order, where each stage either returns an exit status or leaves what
 * the next one needs: options, data folder, assets, then the command or headless run.
 */
#include "app/start.h"

#include <cstdio>

#include "app/options.h"

namespace app {

namespace {

int fail(const std::string& message, int status) {
    std::fprintf(stderr, "nitroyard: %s\n", message.c_str());
    return status;
}

}  // namespace

std::optional<int> startGame(int argc, const char* const* argv, std::unique_ptr<Game>& game) {
    std::string error;
    auto options = parseOptions(argc, argv, error);
    if (!options) {
        return fail(error, 2);
    }
    if (options->help) {
        std::fputs(helpText(), stdout);
        return 0;
    }
    game = std::make_unique<Game>(*options);
    switch (game->openDataFolder(error)) {
        case Game::FolderStatus::Opened:
            break;
        // A folder in use gives status 1 and one that fails to open gives 2, so a calling script
        // can tell them apart.
        case Game::FolderStatus::InUse:
            return fail(error, 1);
        case Game::FolderStatus::Failed:
            return fail(error, 2);
    }
    const auto& command = options->command;
    // Comes before the assets are loaded, so missing or broken assets do not keep this command
    // from running.
    if (!command.empty() && command[0] == "prefs") {
        return runPrefsCommand(*game, command);
    }
    if (!game->loadAssets(error)) {
        return fail(error, 2);
    }
    if (!command.empty() && command[0] == "save") {
        return runSaveCommand(*game, command);
    }
    if (!command.empty() && command[0] == "check-assets") {
        return runCheckAssets(*game);
    }
    if (!command.empty() && command[0] == "validate-levels") {
        return runValidateLevels(*game);
    }
    if (options->headless) {
        return runHeadless(*game);
    }
    return std::nullopt;
}

}  // namespace app
