/*
 * Command-line tools that check the assets and convert save files. Results go to stdout and
 * messages to stderr, so output can be piped on; the returned number is the process's exit status.
 */
#include <cstdio>
#include <iostream>

#include "app/asset_files.h"
#include "app/game.h"
#include "economy/vehicle_save_file.h"
#include "platform/render/render_settings.h"
#include "platform/scene/scene_files.h"

namespace app {

int runCheckAssets(Game& game) {
    // The scene's look as the game reads it at each load, so a sky the game refuses is found here.
    auto problems = platform::scene::checkAssets(
        game.assetsDir(),
        [](platform::AssetLibrary& assets, const nlohmann::json& settings, std::string& why) {
            // The settings read are thrown away: only whether reading succeeds, and the reason if
            // not, matters to the check.
            platform::RenderSettings look;
            return platform::readRenderSettings(assets, settings, look, why);
        });
    for (std::string& p : checkAssetFiles(game.assetsDir())) {
        problems.push_back(std::move(p));
    }
    for (const std::string& p : problems) {
        std::printf("%s\n", p.c_str());
    }
    if (problems.empty()) {
        std::fprintf(stderr, "check-assets: every scene, prefab and asset file under %s loads\n",
                     game.assetsDir().c_str());
        return 0;
    }
    std::fprintf(stderr, "check-assets: %zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
    return 1;
}

int runSaveCommand(Game& game, const std::vector<std::string>& args) {
    // args[0] is the command's own name, so "save dump" has two entries and "save dump FILE"
    // three. Without FILE the save in the game's data folder is dumped.
    if (args.size() >= 2 && args[1] == "dump" && args.size() <= 3) {
        std::string file;
        if (args.size() == 3) {
            file = args[2];
        } else if (auto path = game.dataFolder()->file("vehiclesInfo.dat")) {
            file = path->string();
        }
        if (auto error = economy::dumpSaveFile(file, std::cout)) {
            std::fprintf(stderr, "nitroyard: %s\n", error->c_str());
            return 1;
        }
        return 0;
    }
    if (args.size() == 4 && args[1] == "write") {
        // Separates the two ways a write can fail: status 2 when the input is at fault, as for
        // wrong usage, and 1 otherwise.
        bool badInput = false;
        if (auto error = economy::writeSaveFile(args[2], args[3], &badInput)) {
            std::fprintf(stderr, "nitroyard: %s\n", error->c_str());
            return badInput ? 2 : 1;
        }
        return 0;
    }
    std::fputs("nitroyard: expected save dump [FILE] or save write JSONL FILE\n", stderr);
    return 2;
}

}  // namespace app
