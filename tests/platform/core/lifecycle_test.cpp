/*
 * Checks when component hooks run and when objects come and go as a World steps, loads scenes and
 * destroys objects. Recorders append "name:hook" strings to the one list behind calls(), and the
 * tests compare that list, or the part picked out by callsOf(), with the expected order. The
 * fixture empties the list before each test, and some tests clear it again midway to look at a
 * single phase. Scenes are builder functions registered by name; a builder fills the World it is
 * given and returns false to refuse the load.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "recorder.h"

using namespace platform;
using nytest::addRecorder;
using nytest::calls;
using nytest::callsOf;
using nytest::Recorder;

namespace {

// Long enough that the first step includes a fixed step; the order test needs "a:fixed" to appear
// in that one frame.
constexpr float kDt = 1.0f / 60.0f;

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        types().add<Recorder>();
        calls().clear();
    }
    // Gives the place of the first match. A missing call adds a failure without stopping the test,
    // and the result is then calls().size(), which is past every real index.
    size_t indexOf(const std::string& call) {
        auto it = std::find(calls().begin(), calls().end(), call);
        EXPECT_NE(it, calls().end()) << call << " never happened";
        return static_cast<size_t>(it - calls().begin());
    }
    World world;
};

// A scene whose builder makes objects in file order; one starts inactive with a child.
void registerFixtureScene(World& world) {
    world.registerScene("Fixture", [](World& w, std::string&) {
        addRecorder(w.createObject("a"), "a");
        Object* b = w.createObject("b");
        addRecorder(b, "b");
        Object* hidden = w.createObject("hidden");
        // Switched off before its Recorder is added, so neither this object nor the child made
        // under it gets create or enable during the load.
        hidden->setActive(false);
        addRecorder(hidden, "hidden");
        addRecorder(w.createObject("child", hidden), "child");
        return true;
    });
}

TEST_F(Lifecycle, SceneLoadCreatesEveryActiveComponentBeforeAnyStart) {
    registerFixtureScene(world);
    ASSERT_TRUE(world.loadSceneNow("Fixture"));
    // The whole list is compared, so this also shows that no start has run yet and that "hidden"
    // and "child" stayed silent. Each object gets its create and enable together before the next
    // object has its turn.
    EXPECT_EQ(calls(), (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable"}));
    world.step(kDt);
    // Starts come first in the frame, before the fixed step and the per-frame steps.
    EXPECT_LT(indexOf("b:start"), indexOf("a:fixed"));
    EXPECT_LT(indexOf("a:start"), indexOf("a:fixed"));
    EXPECT_LT(indexOf("a:fixed"), indexOf("a:frame"));
    EXPECT_LT(indexOf("a:frame"), indexOf("b:late"));
    EXPECT_TRUE(callsOf("create").size() == 2) << "the inactive object's components must wait";
}

TEST_F(Lifecycle, InactiveObjectIsCreatedAndStartedOnlyWhenActivated) {
    registerFixtureScene(world);
    ASSERT_TRUE(world.loadSceneNow("Fixture"));
    world.step(kDt);
    world.step(kDt);
    // Had "hidden" been created during the load or the two frames, its create would be among the
    // calls dropped here and missing from the list checked next.
    calls().clear();
    Object* hidden = world.find("hidden");
    ASSERT_NE(hidden, nullptr);
    // The create and enable hooks run inside this call, parent before child, while start waits for
    // the next step.
    hidden->setActive(true);
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"hidden:create", "hidden:enable", "child:create", "child:enable"}));
    calls().clear();
    world.step(kDt);
    EXPECT_EQ(callsOf("start"), (std::vector<std::string>{"hidden:start", "child:start"}));
    hidden->setActive(false);
    EXPECT_EQ(callsOf("disable"), (std::vector<std::string>{"hidden:disable", "child:disable"}));
    calls().clear();
    hidden->setActive(true);
    EXPECT_EQ(calls(), (std::vector<std::string>{"hidden:enable", "child:enable"}))
        << "create and start run once";
    world.step(kDt);
    EXPECT_TRUE(callsOf("start").empty());
}

TEST_F(Lifecycle, DisabledComponentSkipsStepsAndStartsWhenEnabled) {
    Object* o = world.createObject("o");
    Recorder* r = o->addComponent<Recorder>();
    r->label = "r";
    // Switching the component off before any step puts its start off instead of losing it: the
    // step after it is enabled again runs both start and the first frame step.
    r->setEnabled(false);
    world.step(kDt);
    EXPECT_EQ(r->frames, 0);
    EXPECT_TRUE(callsOf("start").empty()) << "a component disabled before its first frame does not start";
    r->setEnabled(true);
    world.step(kDt);
    EXPECT_EQ(callsOf("start").size(), 1u);
    EXPECT_EQ(r->frames, 1);
    r->setEnabled(false);
    world.step(kDt);
    EXPECT_EQ(r->frames, 1);
}

// Destroys another object from its per-frame step.
class Destroyer : public Behaviour {
public:
    // Set before the first step and used for one frame: onFrame passes the pointer on as it is,
    // and the victim's memory is freed when that frame ends.
    Object* victim = nullptr;

protected:
    void onFrame() override { world().destroy(victim); }
};

TEST_F(Lifecycle, DestroyedObjectGetsNoFurtherStepsEvenLaterInTheSameFrame) {
    // The killer is made first so that its frame step comes before the victim's. The other way
    // round, "victim:frame" would already be in the list when the destruction happens.
    Object* killer = world.createObject("killer");
    auto* destroyer = killer->addComponent<Destroyer>();
    Object* victim = world.createObject("victim");
    destroyer->victim = victim;
    Ref<Recorder> ref(addRecorder(victim, "victim"));
    Ref<Object> objectRef(victim);
    world.step(kDt);  // starts, then the destroyer runs before the victim's frame step
    EXPECT_TRUE(callsOf("frame").empty()) << "no per-frame step after destruction";
    EXPECT_FALSE(ref) << "handles go false at once";
    EXPECT_FALSE(objectRef);
    EXPECT_TRUE(callsOf("late").empty());
    EXPECT_EQ(callsOf("destroy"), (std::vector<std::string>{"victim:destroy"}));
    EXPECT_EQ(world.find("victim"), nullptr);
    EXPECT_EQ(world.rootCount(), 1) << "memory is freed at the end of the frame";
}

TEST_F(Lifecycle, DestroyingAParentDestroysItsChildrenOnce) {
    Object* parent = world.createObject("parent");
    Object* child = world.createObject("child", parent);
    addRecorder(child, "child");
    world.step(kDt);
    world.destroy(parent);
    // The child was already destroyed along with its parent, so this second request must not run
    // its destroy hook again.
    world.destroy(child);
    EXPECT_EQ(callsOf("destroy"), (std::vector<std::string>{"child:destroy"}));
    // Both objects can still be read here because their memory lasts until the end of the next
    // step. After that step the raw pointers must not be used.
    EXPECT_EQ(parent->childCount(), 1) << "children stay counted until the frame ends";
    EXPECT_EQ(parent->find("child"), nullptr) << "but lookups skip them";
    world.step(kDt);
    EXPECT_EQ(world.rootCount(), 0);
}

TEST_F(Lifecycle, SceneLoadInvalidatesRefsButKeepsKeptObjects) {
    registerFixtureScene(world);
    world.registerScene("Other", [](World& w, std::string&) {
        w.createObject("other");
        return true;
    });
    ASSERT_TRUE(world.loadSceneNow("Fixture"));
    Ref<Object> a(world.find("a"));
    Object* keeper = world.createObject("keeper");
    Ref<Recorder> kept(addRecorder(keeper, "keeper"));
    world.keepAcrossLoads(keeper);
    ASSERT_TRUE(a);
    // This only asks for the switch, whereas loadSceneNow has made it by the time it returns.
    world.loadScene("Other");
    EXPECT_TRUE(a) << "the switch happens at the end of the frame";
    world.step(kDt);
    EXPECT_FALSE(a);
    EXPECT_TRUE(kept);
    EXPECT_NE(world.find("keeper"), nullptr);
    EXPECT_NE(world.find("other"), nullptr);
    EXPECT_EQ(world.sceneName(), "Other");
}

TEST_F(Lifecycle, RefusedSceneLeavesTheRunningSceneUntouched) {
    registerFixtureScene(world);
    world.registerScene("Broken", [](World& w, std::string& error) {
        // The builder makes an object before it refuses, so the failed load has something to throw
        // away. That object must neither be found by name nor run a hook.
        addRecorder(w.createObject("half"), "half");
        error = "bad file";
        return false;
    });
    ASSERT_TRUE(world.loadSceneNow("Fixture"));
    std::string error;
    EXPECT_FALSE(world.loadSceneNow("Broken", &error));
    EXPECT_EQ(error, "bad file");
    EXPECT_NE(world.find("a"), nullptr);
    EXPECT_EQ(world.find("half"), nullptr);
    for (const std::string& c : calls()) {
        // With a start position of 0, rfind can match only at the beginning, so this is a test for
        // the prefix "half:".
        EXPECT_EQ(c.rfind("half:", 0), std::string::npos) << "nothing half-loaded ever runs: " << c;
    }
    EXPECT_FALSE(world.loadSceneNow("Missing", &error));
    EXPECT_EQ(world.sceneName(), "Fixture");
}

TEST_F(Lifecycle, RefusedBuildThatDestroyedSomeOfItsObjectsFreesThemOnce) {
    world.registerScene("Broken", [](World& w, std::string& error) {
        Object* a = w.createObject("a");
        // When the build is thrown away, "b" counts both as a destroyed object and as a child of
        // the discarded "a", so it could be freed by either way. "c" is a destroyed object without
        // a parent.
        Object* b = w.createObject("b", a);
        addRecorder(b, "b");
        w.destroy(b);
        w.destroy(w.createObject("c"));
        // A builder can reach objects of the running scene. The child it hangs under "live"
        // belongs to the refused build and must go, while "live" itself stays.
        Object* live = w.find("live");
        w.createObject("child of live", live);
        error = "refused";
        return false;
    });
    world.createObject("live");
    EXPECT_FALSE(world.loadSceneNow("Broken"));
    world.step(kDt);  // the sanitizers catch a second free here
    EXPECT_EQ(world.rootCount(), 1);
    EXPECT_EQ(world.find("live")->childCount(), 0) << "a staged child of a live object goes too";
}

TEST_F(Lifecycle, BackgroundLoadReportsProgressThenSwitches) {
    world.registerScene("Next", [](World& w, std::string&) {
        w.createObject("next");
        return true;
    });
    world.createObject("old");
    world.backgroundLoadFrames = 5;
    auto load = world.loadSceneInBackground("Next");
    float last = 0;
    int frames = 0;
    // The limit of 100 frames ends the test if the load never finishes. With 5 load frames, steps
    // 1 to 4 must each raise the progress without passing 0.9, and step 5 switches the scene and
    // sets it to 1.
    while (!load->done && frames < 100) {
        EXPECT_NE(world.find("old"), nullptr);
        world.step(kDt);
        ++frames;
        if (!load->done) {
            EXPECT_GT(load->progress, last);
            EXPECT_LE(load->progress, 0.9f);
            last = load->progress;
        }
    }
    EXPECT_EQ(frames, 5);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_EQ(world.find("old"), nullptr);
    EXPECT_NE(world.find("next"), nullptr);
    // An unknown scene name still gives a load object, already marked as failed.
    EXPECT_TRUE(world.loadSceneInBackground("Nowhere")->failed);
}

}  // namespace
