/*
 * Checks when delayed calls and routines run, counted in frames of 1/60 s. The fixture puts a
 * Recorder, whose pings count delayed calls, and a Waiter, whose marks show how far a routine has
 * come, on one object. Its SetUp takes one step so that starts are over before a test begins. Game
 * time follows timeScale while frames do not, and several tests use that difference to tell the
 * two kinds of waiting apart.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "recorder.h"

using namespace platform;
using nytest::Recorder;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Counts its routine's progress.
class Waiter : public Behaviour {
public:
    std::vector<std::string> marks;

    Routine secondsThenFrames() {
        marks.push_back("begin");
        co_await WaitSeconds{1.0f};
        marks.push_back("after 1 s at " + std::to_string(world().time().frameCount));
        co_await WaitFrame{};
        marks.push_back("after a frame at " + std::to_string(world().time().frameCount));
        // Awaiting another routine runs it up to its own first wait in the same frame, and this
        // one resumes in the frame in which inner ends.
        co_await inner();
        marks.push_back("end");
    }
    Routine inner() {
        marks.push_back("inner");
        co_await WaitFrame{};
        marks.push_back("inner done");
    }
    Routine forever() {
        while (true) {
            marks.push_back("tick");
            // Also noted in the shared list, which can still be read after the Waiter has been
            // destroyed.
            nytest::calls().push_back("tick");
            co_await WaitFrame{};
        }
    }
};

class Timing : public ::testing::Test {
protected:
    void SetUp() override {
        types().add<Recorder>();
        object = world.createObject("o");
        recorder = object->addComponent<Recorder>();
        waiter = object->addComponent<Waiter>();
        world.step(kDt);  // everything started
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.step(kDt);
        }
    }
    World world;
    Object* object = nullptr;
    Recorder* recorder = nullptr;
    Waiter* waiter = nullptr;
};

TEST_F(Timing, DelayOfZeroRunsInTheNextFrameNotInTheCall) {
    recorder->invoke("Ping", 0);
    EXPECT_EQ(recorder->pings, 0);
    world.step(kDt);
    EXPECT_EQ(recorder->pings, 1);
    run(5);
    EXPECT_EQ(recorder->pings, 1);
}

TEST_F(Timing, RepeatedCallRunsAtOnceThenEveryInterval) {
    recorder->invokeRepeating("Ping", 0, 30);
    world.step(kDt);
    EXPECT_EQ(recorder->pings, 1);
    // 29 s after the first call nothing more has come; the next run passes the 30 s mark with 2
    // frames to spare for rounding.
    run(60 * 29);
    EXPECT_EQ(recorder->pings, 1);
    run(60 + 2);
    EXPECT_EQ(recorder->pings, 2);
    run(60 * 30);
    EXPECT_EQ(recorder->pings, 3);
    recorder->cancelInvoke("Ping");
    run(60 * 31);
    EXPECT_EQ(recorder->pings, 3);
}

TEST_F(Timing, TimeScaleZeroFreezesDelaysButNotFramesOrFrameWaits) {
    recorder->invoke("Ping", 0.5f);
    waiter->startRoutine(waiter->forever());
    world.time().timeScale = 0;
    int framesBefore = recorder->frames;
    int fixedBefore = recorder->fixedSteps;
    // Read after startRoutine, which has already added the first tick, so that just the 600 waits
    // are counted.
    size_t ticksBefore = waiter->marks.size();
    run(600);
    EXPECT_EQ(recorder->pings, 0) << "delayed calls stand still";
    EXPECT_EQ(recorder->fixedSteps, fixedBefore) << "no physics steps at time scale 0";
    EXPECT_EQ(recorder->frames, framesBefore + 600) << "per-frame steps go on";
    EXPECT_EQ(waiter->marks.size(), ticksBefore + 600) << "one-frame waits go on";
    world.time().timeScale = 1;
    // Half a second is 30 frames; one more allows for rounding in the summed time.
    run(31);
    EXPECT_EQ(recorder->pings, 1);
}

TEST_F(Timing, RoutineRunsToItsFirstWaitAtOnceThenWaitsSecondsAndFrames) {
    waiter->startRoutine(waiter->secondsThenFrames());
    EXPECT_EQ(waiter->marks, (std::vector<std::string>{"begin"}));
    int64_t start = world.time().frameCount;
    world.time().timeScale = 0;
    run(100);
    EXPECT_EQ(waiter->marks.size(), 1u) << "second waits stand still at time scale 0";
    world.time().timeScale = 1;
    run(59);
    EXPECT_EQ(waiter->marks.size(), 1u);
    run(1);
    ASSERT_EQ(waiter->marks.size(), 2u);
    // 100 frozen frames and 60 running ones: the frame count moves on at time scale 0, the second
    // wait does not.
    EXPECT_EQ(waiter->marks[1], "after 1 s at " + std::to_string(start + 160));
    run(1);
    ASSERT_EQ(waiter->marks.size(), 4u) << "a frame later, and the awaited routine starts at once";
    EXPECT_EQ(waiter->marks[3], "inner");
    run(1);
    EXPECT_EQ(waiter->marks.back(), "end");
}

TEST_F(Timing, RoutinesAndCallsOfDestroyedComponentsNeverRun) {
    nytest::calls().clear();
    waiter->startRoutine(waiter->forever());
    recorder->invoke("Ping", 0.1f);
    world.destroy(object);
    run(30);
    // The one tick comes from startRoutine itself, before the object was destroyed.
    EXPECT_EQ(std::count(nytest::calls().begin(), nytest::calls().end(), "tick"), 1);
    // The fixture leaves the label empty, so a ping would read ":Ping".
    EXPECT_EQ(std::count(nytest::calls().begin(), nytest::calls().end(), ":Ping"), 0);
}

TEST_F(Timing, StoppedAndDeactivatedRoutinesEnd) {
    RoutineId id = waiter->startRoutine(waiter->forever());
    run(3);
    waiter->stopRoutine(id);
    size_t marks = waiter->marks.size();
    run(3);
    EXPECT_EQ(waiter->marks.size(), marks);
    waiter->startRoutine(waiter->forever());
    object->setActive(false);
    object->setActive(true);
    // Read again because the new routine ticked once when it was started.
    marks = waiter->marks.size();
    run(3);
    EXPECT_EQ(waiter->marks.size(), marks) << "deactivation ends an object's routines";
}

}  // namespace
