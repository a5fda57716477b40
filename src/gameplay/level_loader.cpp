/*
 * Starts a background scene load as a routine that shows the panel, then moves the slider once a
 * frame until the load reports done.
 */
#include "gameplay/level_loader.h"

namespace gameplay {

void LevelLoader::LoadLevel(std::string SceneName) {
    startRoutine(LoadAsynchronously(std::move(SceneName)));
}

platform::Routine LevelLoader::LoadAsynchronously(std::string SceneName) {
    auto load = world().loadSceneInBackground(SceneName);
    if (loading) {
        loading->setActive(true);
    }
    while (!load->done) {
        // Rescaled so that a load progress of 0.9 already fills the slider: 0.45 shows as 0.5, and
        // anything above 0.9 is held at 1.
        progressValue = platform::math::clamp01(load->progress / 0.9f);
        if (slider) {
            slider->setValue(progressValue);
        }
        co_await platform::WaitFrame{};
    }
}

platform::Reflect<LevelLoader> LevelLoader::reflect() {
    return platform::Reflect<LevelLoader>("LevelLoader")
        .field("loading", &LevelLoader::loading)
        .field("slider", &LevelLoader::slider)
        .field("progressValue", &LevelLoader::progressValue)
        .method("LoadLevel", &LevelLoader::LoadLevel);
}

}  // namespace gameplay
