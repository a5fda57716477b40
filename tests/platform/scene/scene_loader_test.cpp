/*
 * Loads scenes and prefabs into a world and checks the objects, references and hook calls that
 * come out. A typical test creates a SceneWorld, points it at the fixtures or at a writable copy
 * of them, loads by scene name or instantiates a prefab, then finds objects by path and compares
 * their fields. Order is checked through the journal, a list shared by the whole process. The
 * SceneWorld constructor empties it, and tests clear it again where lines from loading would mix
 * with the calls they look at.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/scene/scene_dump.h"
#include "platform/scene/scene_files_system.h"
#include "scene_test_util.h"

namespace {

using namespace scenetest;
using platform::Object;
using platform::scene::dumpWorld;
using platform::scene::registerSceneFiles;
using platform::scene::sceneToJson;

TEST(SceneLoader, SetsEveryFieldKind) {
    SceneWorld w;
    registerSceneFiles(w.world, NY_FIXTURES);
    std::string error;
    ASSERT_TRUE(w.world.loadSceneNow("All Kinds", &error)) << error;

    Object* manager = w.world.find("Manager");
    Object* hud = w.world.find("Manager/Hud");
    Object* all = w.world.find("All");
    ASSERT_TRUE(manager && hud && all);
    EXPECT_EQ(manager->tag(), "GameController");
    EXPECT_FLOAT_EQ(manager->localScale().x, 2);
    EXPECT_NEAR(manager->localEulerAngles().y, 90, 1e-3);
    // Hud sits 1 forward of a manager turned 90 degrees and scaled 2: 2 to the right.
    EXPECT_NEAR(hud->position().x, 3, 1e-4);
    EXPECT_FALSE(hud->getComponent<Other>()->enabled());

    auto* k = all->getComponent<Kinds>();
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->flag);
    // The lowest int32 has no positive counterpart in 32 bits, so reading the digits first and
    // negating afterwards would overflow.
    EXPECT_EQ(k->count, INT32_MIN);
    EXPECT_EQ(k->title, "Nitro \"Yard\"");
    EXPECT_EQ(k->status, Kinds::Status::TimeUp);
    EXPECT_EQ(k->statusByValue, Kinds::Status::Fail);
    EXPECT_EQ(k->size, (platform::Vec2{640, 360}));
    EXPECT_FLOAT_EQ(k->hexTint.r, 1);
    // A channel byte of 128 becomes 128 / 255, about 0.502. The division is not exact in binary,
    // hence the tolerance.
    EXPECT_NEAR(k->hexTint.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(k->hexTint.a, 128 / 255.0f, 1e-6);
    // References are compared by address: the field must hold this very object, not one that looks
    // like it.
    EXPECT_EQ(k->other.get(), hud);
    EXPECT_EQ(k->target.get(), manager->getComponent<Target>());
    EXPECT_EQ(k->namedTarget.get(), manager->getComponent<Target>());
    ASSERT_TRUE(k->icon);
    EXPECT_EQ(k->icon->path, "sprites/coin.png");
    EXPECT_TRUE(k->generated);
    EXPECT_FALSE(k->none);
    EXPECT_EQ(k->stats.owner.get(), manager);
    EXPECT_EQ(k->stats.tags, (std::vector<std::string>{"fast", "red"}));
    ASSERT_TRUE(k->sharedStats);
    EXPECT_EQ(k->sharedStats->level, 9);
    EXPECT_EQ(k->numbers, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(k->corners[1], (platform::Vec3{1, 1, 1}));
    ASSERT_EQ(k->table.size(), 2u);
    EXPECT_EQ(k->table[0].owner.get(), all);
    // The null entry keeps its place in the list, so the size is 2 and not 1. The size is asserted
    // first because the next line indexes the second entry.
    ASSERT_EQ(k->targets.size(), 2u);
    EXPECT_FALSE(k->targets[1]);
    ASSERT_TRUE(k->numbered);  // a field of a role holds the component that takes it
    EXPECT_EQ(k->numbered->number(), 4);
    EXPECT_EQ(all->getComponent<Collectable>()->type, Collectable::Gem);

    // Settings belong to no object. They are kept for the world and read back through
    // sceneSettings.
    EXPECT_EQ(platform::scene::sceneSettings(w.world)["fog"]["end"], 400);
}

// Goes from file to world to file to world, and compares both the worlds and the texts. A field
// that loading or dumping drops shows up as a difference, provided the first dump saw it.
TEST(SceneLoader, DumpLoadDumpRoundTrips) {
    SceneWorld w;
    TempAssets assets;
    registerSceneFiles(w.world, assets.dir());
    ASSERT_TRUE(w.world.loadSceneNow("All Kinds"));
    nlohmann::json first = dumpWorld(w.world, true);
    nlohmann::json file = sceneToJson(w.world, "Round Trip");
    assets.write("scenes/Round Trip.json", file.dump(2));

    // A plain World is enough here: the component types are registered for the process, and w is
    // still alive to keep the log quiet.
    platform::World again;
    registerSceneFiles(again, assets.dir());
    std::string error;
    ASSERT_TRUE(again.loadSceneNow("Round Trip", &error)) << error;
    nlohmann::json second = dumpWorld(again, true);
    // The worlds loaded scenes of different names, so this entry is made equal before everything
    // else is compared.
    first["scenes"] = second["scenes"];
    EXPECT_EQ(first, second);
    // Writing the reloaded world must give the same JSON again, so repeated saves do not drift.
    EXPECT_EQ(sceneToJson(again, "Round Trip"), file);

    // The dump carries what the runner shows: labels, effective activity, world positions.
    const nlohmann::json& hud = second["objects"][0]["children"][0];
    EXPECT_EQ(hud["path"], "Manager/Hud");
    EXPECT_EQ(hud["text"], "Time 90");
    EXPECT_EQ(second["objects"][2]["active"], false);
    // A reference is dumped as "@" followed by the path of the object it points to.
    EXPECT_EQ(second["objects"][1]["fields"][0]["other"], "@Manager/Hud");
}

TEST(SceneLoader, RunsCreationStepsInFileOrderAfterEveryFieldIsSet) {
    SceneWorld w;
    registerSceneFiles(w.world, NY_FIXTURES);
    ASSERT_TRUE(w.world.loadSceneNow("Prefabs"));
    // Parents come before their children, and the first car is complete before the second begins.
    // The lines start with the label field, so "tuned wheel" shows that the field was already set
    // when onCreate ran.
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"manager.onCreate", "car.onCreate", "body.onCreate", "wheel.onCreate",
                                        "car.onCreate", "body.onCreate", "tuned wheel.onCreate"}));
    journal().clear();
    // onStart waits for the first step. The journal was cleared after loading, so the 7 lines are
    // one onStart for each of the 7 components created above.
    w.world.step(1.0f / 60);
    EXPECT_EQ(journal().size(), 7u);
    EXPECT_EQ(journal().front(), "manager.onStart");
}

TEST(SceneLoader, InactiveObjectsAreCreatedWhenFirstActivated) {
    SceneWorld w;
    registerSceneFiles(w.world, NY_FIXTURES);
    ASSERT_TRUE(w.world.loadSceneNow("All Kinds"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"manager.onCreate"}));
    // No step follows, so onCreate has to run within setActive itself. The object can be found by
    // name while it is still inactive.
    w.world.find("Sleeper")->setActive(true);
    EXPECT_EQ(journal().back(), "sleeper.onCreate");
}

TEST(SceneLoader, PrefabReferencesResolveWithinTheirInstanceAndOverridesApply) {
    SceneWorld w;
    registerSceneFiles(w.world, NY_FIXTURES);
    std::string error;
    ASSERT_TRUE(w.world.loadSceneNow("Prefabs", &error)) << error;
    Object* car1 = w.world.find("Car 1");
    Object* car2 = w.world.find("Car 2");
    ASSERT_TRUE(car1 && car2);
    auto* k1 = car1->getComponent<Kinds>();
    auto* k2 = car2->getComponent<Kinds>();
    // Both cars have a child named Body. A lookup by name across the whole world would give both
    // cars the same one, so each is checked against its own child.
    EXPECT_EQ(k1->target.get(), car1->find("Body")->getComponent<Target>());
    EXPECT_EQ(k2->target.get(), car2->find("Body")->getComponent<Target>());
    EXPECT_EQ(k1->other.get(), car1->find("Wheel"));
    EXPECT_EQ(k2->stats.owner.get(), car2);
    EXPECT_EQ(car1->tag(), "Car");

    EXPECT_EQ(k1->title, "stock");
    EXPECT_EQ(k2->title, "tuned");
    EXPECT_EQ(k2->count, 100);  // not overridden: the prefab's value stays
    // A reference in a prefab instance can also lead out of it, here to the Manager of the scene.
    EXPECT_EQ(k2->namedTarget.get(), w.world.find("Manager")->getComponent<Target>());
    EXPECT_EQ(car1->find("Wheel")->getComponent<Other>()->n, 2);  // the car's own override of its wheel
    EXPECT_EQ(car2->find("Wheel")->getComponent<Other>()->n, 9);  // the scene's wins over the car's
    EXPECT_NEAR(car2->find("Wheel")->localPosition().z, 1.5f, 1e-6);
    EXPECT_EQ(car2->getComponent<Other>()->n, 3);
    EXPECT_NE(car2->find("Spoiler"), nullptr);

    // The opposite direction: an object of the scene refers to parts inside two different
    // instances.
    auto* reader = w.world.find("Reader")->getComponent<Kinds>();
    EXPECT_EQ(reader->target.get(), car2->find("Body")->getComponent<Target>());
    EXPECT_EQ(reader->other.get(), car1->find("Wheel"));
}

TEST(SceneLoader, BindingCallsItsOperationWithItsArgument) {
    SceneWorld w;
    registerSceneFiles(w.world, NY_FIXTURES);
    ASSERT_TRUE(w.world.loadSceneNow("All Kinds"));
    journal().clear();
    // The event calls its four bindings in order and before invoke returns. They cover no
    // argument, an integer, a string and an object. "Aim Hud" shows that the object was resolved,
    // since a null one would be logged as "null".
    w.world.find("All")->getComponent<Kinds>()->onClick.invoke();
    EXPECT_EQ(journal(), (std::vector<std::string>{"manager.Pause", "manager.SetScore 7", "manager.Say go",
                                                   "manager.Aim Hud"}));
}

TEST(SceneLoader, InstantiatedPrefabRunsCreationAfterItsReferencesAreSet) {
    SceneWorld w;
    // Only the folder is set, because this test loads no scene by name.
    platform::scene::setAssetsFolder(w.world, NY_FIXTURES);
    Object* parent = w.world.createObject("Garage");
    Object* car = platform::scene::instantiatePrefab(w.world, "prefabs/vehicles/car.json", parent);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->parent(), parent);
    EXPECT_EQ(car->getComponent<Kinds>()->target.get(), car->find("Body")->getComponent<Target>());
    // The hooks have run by the time instantiatePrefab returns, before any step of the world.
    EXPECT_EQ(journal(), (std::vector<std::string>{"car.onCreate", "body.onCreate", "wheel.onCreate"}));
    w.world.step(1.0f / 60);
    EXPECT_EQ(parent->childCount(), 1);

    platform::scene::SceneError error;
    EXPECT_EQ(platform::scene::instantiatePrefab(w.world, "prefabs/none.json", parent, &error), nullptr);
    EXPECT_EQ(error.kind, platform::scene::ErrorKind::MissingPrefab);
    // The count is taken after another step, so a child left by the failed call would show even if
    // it were attached late.
    w.world.step(1.0f / 60);
    EXPECT_EQ(parent->childCount(), 1);
}

// Loads keep what they parsed; an edit between loads must still show, whether it changed the
// file's size, only its time, or neither within one tick of the file system's clock.
TEST(SceneLoader, AFileEditedBetweenLoadsIsReadAnew) {
    SceneWorld w;
    TempAssets assets;
    platform::scene::setAssetsFolder(w.world, assets.dir());
    const std::string file = "prefabs/edited.json";
    using Clock = std::filesystem::file_time_type::clock;
    const auto earlier = Clock::now() - std::chrono::hours(2);
    // The time is set after the text is written, because writing stamps the file with the current
    // time.
    auto write = [&](int n, Clock::time_point at) {
        assets.write(file,
                     R"({"prefab": true, "root": {"name": "Edited", "components": [{"type": "Other", "n": )" +
                         std::to_string(n) + "}]}}");
        std::filesystem::last_write_time(assets.dir() / file, at);
    };
    // Each call builds one more object at the root of the world. The -1 stands for a failed build
    // and differs from all the numbers written below.
    auto built = [&] {
        Object* o = platform::scene::instantiatePrefab(w.world, file, nullptr);
        return o ? o->getComponent<Other>()->n : -1;
    };
    write(1, earlier);
    EXPECT_EQ(built(), 1);
    // Nothing changed since the last call, so the same value must come back, whether parsed again
    // or kept.
    EXPECT_EQ(built(), 1);
    write(2, earlier + std::chrono::seconds(1));  // the same size, another time
    EXPECT_EQ(built(), 2);
    write(30, earlier + std::chrono::seconds(1));  // the same time, another size
    EXPECT_EQ(built(), 30);
    const auto justNow = Clock::now();  // written twice within one tick of the clock, at one size
    write(4, justNow);
    EXPECT_EQ(built(), 4);
    // Size and time both equal those of the previous write, and only the digit differs. Comparing
    // these two alone would return the stale 4.
    write(5, justNow);
    EXPECT_EQ(built(), 5);
}

}  // namespace
