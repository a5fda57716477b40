/*
 * Feeds broken scene, prefab and project files to the loader and checks that the error names the
 * file, the JSON pointer or line, and the kind of problem. Most cases are rows of a table: each is
 * written into a temporary assets folder and loaded over a running scene, and the shared helper
 * compares the world before and after, so a refusal must be complete and leave nothing half built.
 * Loading a scene reports a single error, the last one kept by the world. The asset check at the
 * end instead walks a whole folder and gathers its problems into one list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/scene/scene_dump.h"
#include "platform/scene/scene_files_system.h"
#include "scene_test_util.h"

namespace {

using namespace scenetest;
using platform::scene::ErrorKind;

// One broken load and the error it must give. The expected file is separate from the list because
// the fault may sit in a prefab: the error then names the prefab, with a pointer inside it, and
// not the scene that pulled it in.
struct BadCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // "scenes/Bad.json" is the one loaded
    const char* file;
    const char* pointer;
    ErrorKind kind;
};

// Takes the inside of the objects array, so one string may hold several objects separated by
// commas. The scene name is fixed to "Bad" to match scenes/Bad.json; saved under another file
// name, the same text has a name error as well.
std::string scene(const std::string& objects) {
    return "{\"scene\": \"Bad\", \"objects\": [" + objects + "]}";
}

// Puts the fields on the first component of the first object, so a bad field is found at
// /objects/0/components/0/ and its name. The text goes in after a comma and must not be empty. The
// two further objects are there to be referred to: "plain" carries only Other and "t" carries a
// Target, which separates an unknown id from an object that lacks the wanted component.
std::string kinds(const std::string& fields) {
    return scene("{\"id\": \"k\", \"name\": \"K\", \"components\": [{\"type\": \"Kinds\", " + fields +
                 "}]}, {\"id\": \"plain\", \"name\": \"Plain\", \"components\": [{\"type\": \"Other\"}]}, "
                 "{\"id\": \"t\", \"name\": \"T\", \"components\": [{\"type\": \"Target\"}]}");
}

// Each row is meant to hold a single fault, so that the expected place and kind are not in doubt.
// The number rows sit just past what a type can take: 3000000000 is above the 32-bit limit of
// 2147483647, 1.5 is no whole number, and 1e300 does not fit a float. Near neighbours differ in
// kind on purpose: a missing asset is MissingAsset, but a path that climbs out with ".." or is
// absolute is BadPath.
std::vector<BadCase> badCases() {
    const char* bad = "scenes/Bad.json";
    // The cycle row has prefab a include b and b include a. The error belongs to the link that
    // closes the loop, so it is reported in prefabs/b.json and not in the scene or in a. The
    // override rows use prefabs/vehicles/car.json without writing it, so that prefab has to be in
    // the assets folder already; their errors point into the scene, where the override is written.
    return {
        {"unknown component type",
         {{bad, scene(R"({"name": "A", "components": [{"type": "Nope"}]})")}},
         bad,
         "/objects/0/components/0/type",
         ErrorKind::UnknownType},
        {"a role as a component",
         {{bad, scene(R"({"name": "A", "components": [{"type": "Numbered"}]})")}},
         bad,
         "/objects/0/components/0/type",
         ErrorKind::UnknownType},
        {"a role that the object does not take",
         {{bad, kinds(R"("numbered": "@t")")}},
         bad,
         "/objects/0/components/0/numbered",
         ErrorKind::MissingComponent},
        {"unknown field",
         {{bad, kinds(R"("bogus": 1)")}},
         bad,
         "/objects/0/components/0/bogus",
         ErrorKind::UnknownField},
        {"string for an int",
         {{bad, kinds(R"("count": "ten")")}},
         bad,
         "/objects/0/components/0/count",
         ErrorKind::BadValue},
        {"int beyond 32 bits",
         {{bad, kinds(R"("count": 3000000000)")}},
         bad,
         "/objects/0/components/0/count",
         ErrorKind::BadValue},
        {"fraction for an int",
         {{bad, kinds(R"("count": 1.5)")}},
         bad,
         "/objects/0/components/0/count",
         ErrorKind::BadValue},
        {"float beyond range",
         {{bad, kinds(R"("ratio": 1e300)")}},
         bad,
         "/objects/0/components/0/ratio",
         ErrorKind::BadValue},
        {"enum name",
         {{bad, kinds(R"("status": "Won")")}},
         bad,
         "/objects/0/components/0/status",
         ErrorKind::UnknownEnumValue},
        {"enum value",
         {{bad, kinds(R"("statusByValue": 7)")}},
         bad,
         "/objects/0/components/0/statusByValue",
         ErrorKind::UnknownEnumValue},
        {"short vector",
         {{bad, kinds(R"("offset": [1, 2])")}},
         bad,
         "/objects/0/components/0/offset",
         ErrorKind::BadValue},
        {"bad hex colour",
         {{bad, kinds(R"("tint": "#12345")")}},
         bad,
         "/objects/0/components/0/tint",
         ErrorKind::BadValue},
        {"fixed array size",
         {{bad, kinds(R"("corners": [[0, 0, 0]])")}},
         bad,
         "/objects/0/components/0/corners",
         ErrorKind::BadValue},
        {"record field",
         {{bad, kinds(R"("stats": {"level": 1, "speedy": 2})")}},
         bad,
         "/objects/0/components/0/stats/speedy",
         ErrorKind::UnknownField},
        {"list element",
         {{bad, kinds(R"("table": [{}, {"level": false}])")}},
         bad,
         "/objects/0/components/0/table/1/level",
         ErrorKind::BadValue},
        {"unknown id",
         {{bad, kinds(R"("other": "@nobody")")}},
         bad,
         "/objects/0/components/0/other",
         ErrorKind::UnknownReference},
        {"reference without @",
         {{bad, kinds(R"("other": "plain")")}},
         bad,
         "/objects/0/components/0/other",
         ErrorKind::BadValue},
        {"component not carried",
         {{bad, kinds(R"("target": "@plain")")}},
         bad,
         "/objects/0/components/0/target",
         ErrorKind::MissingComponent},
        {"component of another type",
         {{bad, kinds(R"("target": "@plain:Other")")}},
         bad,
         "/objects/0/components/0/target",
         ErrorKind::BadValue},
        {"unknown type in reference",
         {{bad, kinds(R"("other": "@plain:Nope")")}},
         bad,
         "/objects/0/components/0/other",
         ErrorKind::UnknownType},
        {"reference in a list",
         {{bad, kinds(R"("targets": ["@t", "@gone"])")}},
         bad,
         "/objects/0/components/0/targets/1",
         ErrorKind::UnknownReference},
        {"unknown operation",
         {{bad, kinds(R"("onClick": [{"target": "@t", "call": "Fly"}])")}},
         bad,
         "/objects/0/components/0/onClick/0/call",
         ErrorKind::UnknownOperation},
        {"argument of the wrong kind",
         {{bad, kinds(R"("onClick": [{"target": "@t", "call": "SetScore", "arg": "x"}])")}},
         bad,
         "/objects/0/components/0/onClick/0/arg",
         ErrorKind::BadValue},
        {"argument to an operation without one",
         {{bad, kinds(R"("onClick": [{"target": "@t", "call": "Pause", "arg": 1}])")}},
         bad,
         "/objects/0/components/0/onClick/0/arg",
         ErrorKind::BadValue},
        {"binding without a target",
         {{bad, kinds(R"("onClick": [{"call": "Pause"}])")}},
         bad,
         "/objects/0/components/0/onClick/0",
         ErrorKind::BadValue},
        {"missing asset",
         {{bad, kinds(R"("icon": "sprites/none.png")")}},
         bad,
         "/objects/0/components/0/icon",
         ErrorKind::MissingAsset},
        {"asset path with ..",
         {{bad, kinds(R"("icon": "sprites/../../secret.png")")}},
         bad,
         "/objects/0/components/0/icon",
         ErrorKind::BadPath},
        {"absolute asset path",
         {{bad, kinds(R"("icon": "/etc/hostname")")}},
         bad,
         "/objects/0/components/0/icon",
         ErrorKind::BadPath},
        {"missing prefab",
         {{bad, scene(R"({"name": "A"}, {"prefab": "prefabs/none.json"})")}},
         bad,
         "/objects/1/prefab",
         ErrorKind::MissingPrefab},
        {"prefab path with ..",
         {{bad, scene(R"({"prefab": "../outside.json"})")}},
         bad,
         "/objects/0/prefab",
         ErrorKind::BadPath},
        {"prefab cycle",
         {{bad, scene(R"({"prefab": "prefabs/a.json"})")},
          {"prefabs/a.json",
           R"({"prefab": true, "root": {"name": "A", "children": [{"prefab": "prefabs/b.json"}]}})"},
          {"prefabs/b.json",
           R"({"prefab": true, "root": {"name": "B", "children": [{"prefab": "prefabs/a.json"}]}})"}},
         "prefabs/b.json",
         "/root/children/0/prefab",
         ErrorKind::PrefabCycle},
        {"bad value inside a prefab",
         {{bad, scene(R"({"prefab": "prefabs/broken.json"})")},
          {"prefabs/broken.json",
           R"({"prefab": true, "root": {"name": "B", "components": [{"type": "Other", "n": true}]}})"}},
         "prefabs/broken.json",
         "/root/components/0/n",
         ErrorKind::BadValue},
        {"prefab that is not one",
         {{bad, scene(R"({"prefab": "prefabs/plain.json"})")},
          {"prefabs/plain.json", R"({"root": {"name": "B"}})"}},
         "prefabs/plain.json",
         "",
         ErrorKind::BadValue},
        {"override of an unknown field",
         {{bad,
           scene(R"({"prefab": "prefabs/vehicles/car.json", "overrides": {"": {"Kinds": {"bogus": 1}}}})")}},
         bad,
         "/objects/0/overrides//Kinds/bogus",
         ErrorKind::UnknownField},
        {"override of the wrong kind",
         {{bad,
           scene(
               R"({"prefab": "prefabs/vehicles/car.json", "overrides": {"Body": {"Target": {"label": 5}}}})")}},
         bad,
         "/objects/0/overrides/Body/Target/label",
         ErrorKind::BadValue},
        {"override with an unknown reference",
         {{bad,
           scene(
               R"({"prefab": "prefabs/vehicles/car.json", "overrides": {"": {"Kinds": {"stats": {"owner": "@x"}}}}})")}},
         bad,
         "/objects/0/overrides//Kinds/stats/owner",
         ErrorKind::UnknownReference},
        {"override that matches nothing",
         {{bad,
           scene(
               R"({"prefab": "prefabs/vehicles/car.json", "overrides": {"Roof": {"Target": {"label": "x"}}}})")}},
         bad,
         "/objects/0/overrides/Roof/Target/label",
         ErrorKind::UnknownField},
        {"overrides on a plain object",
         {{bad, scene(R"({"name": "A", "overrides": {}})")}},
         bad,
         "/objects/0/overrides",
         ErrorKind::BadValue},
        {"duplicate id",
         {{bad, scene(R"({"id": "a", "name": "A"}, {"id": "a", "name": "B"})")}},
         bad,
         "/objects/1/id",
         ErrorKind::DuplicateId},
        {"object without a name", {{bad, scene(R"({"id": "a"})")}}, bad, "/objects/0", ErrorKind::BadValue},
        {"unknown object key",
         {{bad, scene(R"({"name": "A", "postion": [0, 0, 0]})")}},
         bad,
         "/objects/0/postion",
         ErrorKind::BadValue},
        {"rotation of the wrong kind",
         {{bad, scene(R"({"name": "A", "rotation": 90})")}},
         bad,
         "/objects/0/rotation",
         ErrorKind::BadValue},
        {"scene name differs from its file",
         {{bad, R"({"scene": "Good", "objects": []})"}},
         bad,
         "/scene",
         ErrorKind::BadValue},
        {"settings not an object",
         {{bad, R"({"settings": [], "objects": []})"}},
         bad,
         "/settings",
         ErrorKind::BadValue},
        {"not an object", {{bad, "[]"}}, bad, "", ErrorKind::BadValue},
    };
}

// The world lives as long as the test, so the table test sends its cases through the same one.
// That also shows that a refused load does not spoil the loads after it.
class SceneErrors : public ::testing::Test {
protected:
    // Loads "All Kinds" as the running scene, then tries "Bad"; the running scene must not change.
    void expectRefused(const TempAssets& assets,
                       const std::function<void(const platform::scene::SceneError&)>& check) {
        // Called again for every case, which points the same world at that case's folder.
        platform::scene::registerSceneFiles(w.world, assets.dir());
        // An ASSERT in a helper returns from the helper only; in the table test the loop goes on
        // with the next case.
        ASSERT_TRUE(w.world.loadSceneNow("All Kinds"));
        nlohmann::json before = platform::scene::dumpWorld(w.world, true);
        nlohmann::json settingsBefore = platform::scene::sceneSettings(w.world);
        // Loading the good scene may leave entries, so the journal is emptied here; whatever it
        // holds later was caused by the refused load.
        journal().clear();
        std::string error;
        EXPECT_FALSE(w.world.loadSceneNow("Bad", &error));
        const platform::scene::SceneError* e = platform::scene::lastSceneError(w.world);
        // Checked before the pointer is read, both for the text below and for the case's own
        // check.
        ASSERT_NE(e, nullptr);
        // The short message handed to the caller and the stored error must tell the same story.
        EXPECT_EQ(error, e->text());
        check(*e);
        EXPECT_EQ(w.world.sceneName(), "All Kinds");
        EXPECT_EQ(platform::scene::dumpWorld(w.world, true), before);
        EXPECT_EQ(platform::scene::sceneSettings(w.world), settingsBefore);
        // The front entry is read only when the check fails, and then the journal is not empty, so
        // this never reads from an empty list.
        EXPECT_TRUE(journal().empty()) << journal().front();
        // One step gives anything left waiting by the refused load a chance to appear; the count
        // must still be the four objects of the running scene.
        w.world.step(1.0f / 60);
        EXPECT_EQ(w.world.liveObjectCount(), 4u);
    }
    SceneWorld w;
};

TEST_F(SceneErrors, BadFileIsRefusedWithItsFileAndPointer) {
    for (const BadCase& c : badCases()) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps the prefabs written for one from being found by the
        // next.
        TempAssets assets;
        for (const auto& [path, text] : c.files) {
            assets.write(path, text);
        }
        // The lambda holds the case by reference, which is fine because expectRefused calls it
        // before returning and does not keep it.
        expectRefused(assets, [&](const platform::scene::SceneError& e) {
            EXPECT_EQ(e.file, c.file) << e.text();
            EXPECT_EQ(e.pointer, c.pointer) << e.text();
            EXPECT_EQ(e.kind, c.kind) << e.text();
            EXPECT_FALSE(e.message.empty());
        });
    }
}

TEST_F(SceneErrors, SyntaxErrorGivesLineAndColumn) {
    TempAssets assets;
    // The place is counted from 1. On the second line the first comma after "A" is character 28
    // and would be allowed; the second, at 29, stands where a key should begin, and that is where
    // the error must point.
    assets.write("scenes/Bad.json", "{\n  \"objects\": [ {\"name\": \"A\",, } ]\n}\n");
    expectRefused(assets, [](const platform::scene::SceneError& e) {
        EXPECT_EQ(e.kind, ErrorKind::Syntax);
        EXPECT_EQ(e.file, "scenes/Bad.json");
        EXPECT_EQ(e.line, 2);
        EXPECT_EQ(e.column, 29);
        EXPECT_NE(e.text().find("scenes/Bad.json at line 2, column 29"), std::string::npos) << e.text();
    });
}

TEST_F(SceneErrors, PrefabLinkThatLeavesTheFolderIsRefused) {
    TempAssets assets;
    TempAssets outside;
    // The prefab outside is well formed, so where it lies is the only reason left to refuse it.
    outside.write("stolen.json", R"({"prefab": true, "root": {"name": "Stolen"}})");
    // The link's own path has no ".." and lies within the assets folder, so looking at the text of
    // the path is not enough; the loader has to follow the link to see that it leads out.
    std::filesystem::create_symlink(outside.dir() / "stolen.json", assets.dir() / "prefabs" / "link.json");
    assets.write("scenes/Bad.json", scene(R"({"prefab": "prefabs/link.json"})"));
    expectRefused(assets, [](const platform::scene::SceneError& e) {
        EXPECT_EQ(e.kind, ErrorKind::BadPath) << e.text();
        EXPECT_EQ(e.pointer, "/objects/0/prefab");
    });
}

// Unlike a load, which ends with one error, the check carries on past a problem, both within a
// file and on to the next file.
TEST(CheckAssets, ReportsEveryProblemOfEveryFile) {
    SceneWorld w;
    TempAssets assets;
    // This file has three faults: the string given for n, the unknown type Nope, and the scene
    // name "Bad" that the helper writes into a file called One.
    assets.write("scenes/One.json",
                 scene(R"({"name": "A", "components": [{"type": "Other", "n": "x"}, {"type": "Nope"}]})"));
    assets.write("scenes/Two.json", "{");
    // The reference to @outer cannot be resolved in the prefab alone and must be let through,
    // while the list given for count is wrong wherever the prefab is used.
    assets.write(
        "prefabs/extra/broken.json",
        R"({"prefab": true, "root": {"name": "B", "components": [{"type": "Kinds", "other": "@outer", "count": []}]}})");
    assets.write("project.json", R"({"fixedStep": "fast"})");
    std::vector<std::string> problems = platform::scene::checkAssets(assets.dir());
    auto has = [&](const std::string& text) { return scenetest::hasProblem(problems, text); };
    EXPECT_TRUE(has("scenes/One.json at /objects/0/components/0/n"));
    EXPECT_TRUE(has("scenes/One.json at /objects/0/components/1/type"));
    EXPECT_TRUE(has("scenes/Two.json at line 1"));
    EXPECT_TRUE(has("prefabs/extra/broken.json at /root/components/0/count"));
    EXPECT_TRUE(has("project.json at /fixedStep"));
    // A prefab on its own may name ids of the scenes that use it.
    EXPECT_FALSE(has("@outer"));
    EXPECT_FALSE(has("outer"));
    // The files that were in the folder from the start must not be reported.
    EXPECT_FALSE(has("All Kinds"));
    EXPECT_FALSE(has("Prefabs.json"));
    EXPECT_TRUE(has("scenes/One.json at /scene"));
    // Three problems in One.json and one each in Two.json, the broken prefab and project.json make
    // six. The exact count catches a problem reported twice or one that no line above expects.
    EXPECT_EQ(problems.size(), 6u) << ::testing::PrintToString(problems);
    EXPECT_TRUE(journal().empty());
}

TEST(CheckAssets, FixturesAreClean) {
    SceneWorld w;
    // Compared with an empty list and not just tested for being empty, so that a failure prints
    // the problems found.
    EXPECT_EQ(platform::scene::checkAssets(NY_FIXTURES), std::vector<std::string>{});
}

}  // namespace
