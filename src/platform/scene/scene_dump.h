#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace platform {
class World;
}

namespace platform::scene {

// The state of a running world for the runner's `dump` and for tests: the loaded scene, and for
// every object its name, path, tag, effective active flag, world position, component types, the
// text of its label and its children. With `withFields`, also its local transform and every
// component's fields as a file writes them, references naming their target by path.
nlohmann::json dumpWorld(const World& world, bool withFields);

// The loaded objects written back as a scene file named `sceneName` (prefab instances expanded);
// loading it gives the same objects and fields again.
nlohmann::json sceneToJson(const World& world, const std::string& sceneName);

}  // namespace platform::scene
