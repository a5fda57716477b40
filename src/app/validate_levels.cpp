#include <cstdio>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/game.h"
#include "economy/economy_manager.h"
#include "gameplay/car.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_manager.h"
#include "objectives/check_point_manager.h"
#include "platform/core/log.h"
#include "platform/scene/scene_files.h"
#include "platform/services/analytics.h"
#include "platform/store/prefs.h"
#include "platform/vehicle/stunt_detector.h"
#include "progress/keys.h"
#include "progress/progress.h"

namespace app {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kGraceSeconds = 10;  // frames past the time limit before a run is called stuck
// Share of a career level's time the autopilot must have left: a player drives slower than the
// autopilot, and a level with more than half its time to spare is no challenge.
constexpr float kLeastTimeLeft = 0.2f;
constexpr float kMostTimeLeft = 0.5f;

struct LevelRun {
    std::string name;
    bool career = true;
    bool loaded = false;
    bool ended = false;
    bool won = false;
    float totalTime = 0;
    float timeLeft = 0;
    int32_t checkPoints = 0;
    int32_t totalCheckPoints = 0;
    int32_t coins = 0;
    int32_t health = 0;
    float stuntScore = 0;
    int resets = 0;
    int32_t paid = 0;  // the cash the result panel paid
    std::string outcome;

    bool tooSlow() const { return timeLeft < kLeastTimeLeft * totalTime; }
    bool tooLong() const { return timeLeft > kMostTimeLeft * totalTime; }
    bool passes() const { return !career || (won && !tooSlow() && !tooLong()); }
    const char* verdict() const {
        if (!career) {
            return "free run";
        }
        if (!won) {
            return "NOT WON";
        }
        return tooSlow() ? "TOO SLOW" : tooLong() ? "TOO LONG" : "ok";
    }
};

const char* statusName(gameplay::LevelManager::LevelStatus s) {
    switch (s) {
        case gameplay::LevelManager::Complete:
            return "complete";
        case gameplay::LevelManager::Fail:
            return "failed";
        case gameplay::LevelManager::TimeUp:
            return "time up";
        default:
            return "other";
    }
}

// Plays the level the store names with the autopilot until it ends, the free run's line is done,
// or well past its time limit.
LevelRun play(Game& game, Autopilot& pilot, std::string name, bool career) {
    LevelRun run;
    run.name = std::move(name);
    run.career = career;
    platform::World& world = game.world();
    std::string error;
    if (!world.loadSceneNow("Game Play", &error)) {
        run.outcome = "not loaded: " + error;
        return run;
    }
    auto* gm = world.findFirst<gameplay::GameManager>();
    if (!gm || !gm->levelManager) {
        run.outcome = "no level";
        return run;
    }
    run.loaded = true;
    gameplay::LevelManager& level = *gm->levelManager;
    run.totalTime = level.totalTime;
    long long limit = static_cast<long long>((level.totalTime + kGraceSeconds) / kFrame);
    for (long long f = 0; f < limit && !gm->UpdatePause; ++f) {
        game.frame(kFrame);
        // Free mode has no objective: one lap of its line shows the course can be driven.
        if (!career && pilot.finished()) {
            break;
        }
    }
    run.ended = gm->UpdatePause;
    run.timeLeft = gm->remaningTime;
    run.health = gm->health;
    run.resets = pilot.resets();
    run.won = run.ended && level.levelStatus == gameplay::LevelManager::Complete && run.timeLeft > 0;
    run.outcome =
        run.ended ? statusName(level.levelStatus) : (pilot.finished() ? "line driven" : "still running");
    // A career level that runs out of time ends as "time up"; a free run simply ends complete.
    if (!career && run.ended && level.levelStatus == gameplay::LevelManager::Complete && run.timeLeft <= 0) {
        run.outcome = "time ran out";
    }
    if (auto* cpm = level.getComponent<objectives::CheckPointManager>()) {
        run.checkPoints = cpm->collectedCheckPoint;
        run.totalCheckPoints = cpm->totalCheckPoints;
    }
    run.coins = economy::EconomyManager::Instance()->TempEarning;
    run.paid = platform::prefs(world).getInt(progress::kCash, 0);  // each run starts from an empty store
    if (gm->vehicle) {
        if (auto* car = gm->vehicle->getComponent<gameplay::Car>(); car && car->stuntDetect) {
            run.stuntScore = car->stuntDetect->score;
        }
    }
    return run;
}

}  // namespace

int runValidateLevels(Game& game) {
    // The player's data stays as it was: a store in memory, no analytics or log lines in the folder.
    platform::setPrefs(game.world(), nullptr);
    platform::analytics(game.world()).clearFolder();
    platform::log::setFile("");
    platform::World& world = game.world();
    game.startKeptObjects();
    Autopilot& pilot = enableAutopilot(world);

    std::string error;
    if (!world.loadSceneNow("Game Play", &error)) {
        std::fprintf(stderr, "nitroyard: %s\n", error.c_str());
        return 2;
    }
    auto* gm = world.findFirst<gameplay::GameManager>();
    int32_t careerLevels = gm ? static_cast<int32_t>(gm->Levels.size()) : 0;

    std::vector<LevelRun> runs;
    for (int32_t n = 1; n <= careerLevels; ++n) {
        platform::setPrefs(world, nullptr);
        progress::Progress(platform::prefs(world)).setLevel(n);
        progress::Progress(platform::prefs(world)).setPlayMode(progress::Progress::PlayMode::Career);
        runs.push_back(play(game, pilot, "Level " + std::to_string(n), true));
    }
    platform::setPrefs(world, nullptr);
    progress::Progress(platform::prefs(world)).setLevel(1);
    progress::Progress(platform::prefs(world)).setPlayMode(progress::Progress::PlayMode::Free);
    runs.push_back(play(game, pilot, "Free Mode", false));

    std::printf("%-10s %-14s %-16s %-12s %-6s %-8s %-7s %-6s %-7s %s\n", "level", "outcome",
                "time used/limit", "checkpoints", "coins", "stunts", "health", "paid", "cash", "verdict");
    bool ok = careerLevels > 0;
    int32_t cash = 0;  // a player's who wins the career's levels once each, in order
    for (const LevelRun& r : runs) {
        if (r.career) {
            cash = platform::math::saturatingAdd(cash, r.paid);
        }
        char time[32];
        std::snprintf(time, sizeof time, "%.1f/%.0f s", static_cast<double>(r.totalTime - r.timeLeft),
                      static_cast<double>(r.totalTime));
        char cps[32];
        std::snprintf(cps, sizeof cps, "%d/%d", r.checkPoints, r.totalCheckPoints);
        const char* verdict = r.verdict();
        const std::string total = r.career ? std::to_string(cash) : "-";
        std::printf("%-10s %-14s %-16s %-12s %-6d %-8.0f %-7d %-6d %-7s %s%s\n", r.name.c_str(),
                    r.outcome.c_str(), time, cps, r.coins, static_cast<double>(r.stuntScore), r.health,
                    r.paid, total.c_str(), verdict,
                    r.resets > 0 ? (" (" + std::to_string(r.resets) + " resets)").c_str() : "");
        ok = ok && r.loaded && r.passes();
    }
    if (!ok) {
        std::printf("a career level was not won with between %d %% and %d %% of its time left\n",
                    static_cast<int>(kLeastTimeLeft * 100), static_cast<int>(kMostTimeLeft * 100));
    }
    return ok ? 0 : 1;
}

}  // namespace app
