// Files built to exhaust the game: nesting that would overflow the stack, prefabs that multiply,
// files too large to be levels. Each is refused with its file and what the limit is.
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/scene_files.h"
#include "platform/scene/scene_loader.h"
#include "scene_test_util.h"

namespace {

using scenetest::SceneWorld;
using scenetest::TempAssets;

// Builds balanced JSON arrays with nothing in the innermost one: nested(3) gives "[[[]]]". A depth
// of 0 gives an empty string, which is not a JSON value, so callers pass at least 1.
std::string nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Prefab i includes prefab i + 1 twice: `count` files build 2^count - 1 objects.
void writeDoublingPrefabs(const TempAssets& assets, int count) {
    for (int i = 0; i < count; ++i) {
        std::string next = "prefabs/p" + std::to_string(i + 1) + ".json";
        // The last file gets an empty child list. Without that case it would name a prefab one
        // past the end, a file this loop never writes.
        std::string children =
            i + 1 < count ? R"([{"prefab": ")" + next + R"("}, {"prefab": ")" + next + R"("}])" : "[]";
        assets.write("prefabs/p" + std::to_string(i) + ".json",
                     R"({"prefab": true, "root": {"name": "n", "children": )" + children + "}}");
    }
}

// The three texts put the nesting in different places: free-form settings, a component's field and
// the object tree itself. All must end in the same TooDeep error.
TEST(SceneLimits, DeepNestingIsRefusedWithTheFileAndTheDepth) {
    SceneWorld w;
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"settings", R"({"scene": "Deep", "settings": {"fog": )" + nested(100000) + "}}"},
        {"a field",
         R"({"scene": "Deep", "objects": [{"name": "A", "components": [{"type": "Kinds", "count": )" +
             nested(5000) + "}]}]}"},
        {"objects",
         [] {
             // Each round opens an object and its children array, so 3000 rounds nest about 6000
             // levels. Nothing is closed again, so the text is also incomplete JSON. The expected
             // TooDeep error therefore has to come before the parser reaches the end of the text.
             std::string text = R"({"scene": "Deep", "objects": [)";
             for (int i = 0; i < 3000; ++i) {
                 text += R"({"name": "a", "children": [)";
             }
             return text;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new loader for each case keeps errors() down to that case's own error, which the size
        // check below relies on.
        platform::scene::SceneLoader loader(w.world, platform::scene::AssetsFolder(NY_FIXTURES));
        EXPECT_FALSE(loader.loadSceneText(c.text, "scenes/Deep.json", "Deep"));
        ASSERT_EQ(loader.errors().size(), 1u);
        EXPECT_EQ(loader.errors()[0].kind, platform::scene::ErrorKind::TooDeep);
        EXPECT_NE(loader.errors()[0].text().find("scenes/Deep.json at line 1, column "), std::string::npos)
            << loader.errors()[0].text();
        EXPECT_NE(loader.errors()[0].text().find("nested more than 256 deep"), std::string::npos)
            << loader.errors()[0].text();
    }
}

TEST(SceneLimits, PrefabsThatMultiplyStopAtTheProjectsObjectCap) {
    SceneWorld w;
    TempAssets assets;
    writeDoublingPrefabs(assets, 14);  // 16383 objects
    // The file is written after the fixtures were copied, and replaces any project.json among
    // them.
    assets.write("project.json", R"({"maxSceneObjects": 2000})");
    assets.write("scenes/Bomb.json", R"({"scene": "Bomb", "objects": [{"prefab": "prefabs/p0.json"}]})");

    std::vector<std::string> problems = platform::scene::checkAssets(assets.dir());
    auto has = [&](const std::string& text) { return scenetest::hasProblem(problems, text); };
    EXPECT_TRUE(has("scenes/Bomb.json: builds more than 2000 objects (maxSceneObjects of project.json"))
        << ::testing::PrintToString(problems);
    EXPECT_TRUE(has("prefabs/p0.json: builds more than 2000 objects"));
    // Prefab i of 14 builds 2^(14 - i) - 1 objects. For p3 that is 2^11 - 1 = 2047, just over the
    // cap, and for p4 it is 2^10 - 1 = 1023. These two mark the border.
    EXPECT_TRUE(has("prefabs/p3.json: builds more than 2000 objects"));
    EXPECT_FALSE(has("prefabs/p4.json")) << "1023 objects are within the cap";

    // The game refuses the scene whole, and builds nothing of it.
    platform::scene::ProjectSettings project;
    // The cap takes two steps to reach the world: it is read from project.json, then applied. Both
    // come before loadSceneNow, so the load runs under the cap of 2000.
    platform::scene::SceneError error;
    ASSERT_TRUE(platform::scene::loadProjectSettings(assets.dir(), project, error)) << error.text();
    platform::scene::applyProjectSettings(w.world, project);
    platform::scene::registerSceneFiles(w.world, assets.dir());
    std::string why;
    EXPECT_FALSE(w.world.loadSceneNow("Bomb", &why));
    EXPECT_NE(why.find("builds more than 2000 objects"), std::string::npos) << why;
    // All the doubling prefabs name their root "n", so a single object left over from a partial
    // build would be found here.
    EXPECT_EQ(w.world.find("n"), nullptr);
}

TEST(SceneLimits, AFileLargerThanAnyLevelIsRefused) {
    SceneWorld w;
    TempAssets assets;
    // The padding alone fills the limit, so the scene text in front of it puts the file 32 bytes
    // over. Spaces after a JSON value are legal, which leaves the size as the only reason to
    // refuse these files.
    std::string padding(platform::kMaxAssetFileBytes, ' ');
    assets.write("scenes/Huge.json", R"({"scene": "Huge", "objects": []})" + padding);
    assets.write("prefabs/huge.json", R"({"prefab": true, "root": {"name": "n"}})" + padding);
    std::vector<std::string> problems = platform::scene::checkAssets(assets.dir());
    // Exactly two problems also means that the copied fixtures report none of their own. The
    // checks below index the list, so they depend on scenes being reported before prefabs.
    ASSERT_EQ(problems.size(), 2u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("scenes/Huge.json: the file has "), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("more than the 16 MiB an asset file may have"), std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("prefabs/huge.json: the file has "), std::string::npos) << problems[1];
}

TEST(SceneLimits, CheckAssetsReportsAFolderWithoutScenes) {
    SceneWorld w;
    // A bare temporary folder, not TempAssets, which would copy the fixture scenes into it.
    nytest::TempFolder empty;
    std::vector<std::string> problems = platform::scene::checkAssets(empty.path());
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0], "scenes: expected a folder of scene files, found none");
}

}  // namespace
