// Feeds arbitrary bytes to the scene loader as a scene file, with the test fixtures and their
// components, so that prefab includes, references and bindings all get exercised (seed it with
// tests/fixtures/scenes). A load either
// builds and commits the scene or is refused; neither may crash, leak or leave objects behind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene_dump.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/test_components.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        platform::log::setStderr(false);
        scenetest::registerTestTypes();
        return true;
    }();
    (void)ready;
    std::string text(reinterpret_cast<const char*>(data), size);
    platform::World world;
    world.registerScene("Fuzz", [&text](platform::World& w, std::string& error) {
        platform::scene::SceneLoader loader(w, platform::scene::AssetsFolder(NY_FIXTURES));
        bool ok = loader.loadSceneText(text, "scenes/Fuzz.json", "") && loader.finish();
        if (!ok) {
            error = loader.errors().empty() ? "refused" : loader.errors().front().text();
        }
        return ok;
    });
    bool loaded = world.loadSceneNow("Fuzz");
    if (!loaded && world.rootCount() != 0) {
        __builtin_trap();  // a refused load left objects behind
    }
    if (loaded) {
        world.step(1.0f / 60);
        (void)platform::scene::dumpWorld(world, true).dump();
    }
    platform::log::clearHistory();
    scenetest::journal().clear();
    return 0;
}
