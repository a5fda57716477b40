/*
 * Checks clip playback by Animation, state changes by Animator, timed clip events and the reading
 * of clip files. The tests step a World by hand and read the object's transform back. Several of
 * them play clips made by swing, advance time with run and read a signed angle with zAngle. Clips
 * are handed to a component before Play is called or its object is activated. Log output to stderr
 * is switched by a free function outside the World, so the fixture turns it off for each test and
 * on again afterwards.
 */
#include "platform/anim/animation.h"

#include <gtest/gtest.h>

#include "platform/anim/anim_system.h"
#include "platform/anim/animator.h"
#include "platform/anim/register_types.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

using namespace platform;

namespace {

// A clip that turns its object about z from `from` to `to` degrees over `seconds`.
AnimationClip swing(const std::string& name, float from, float to, float seconds,
                    WrapMode wrap = WrapMode::Once) {
    AnimationClip c;
    c.name = name;
    c.wrapMode = wrap;
    AnimationTrack t;
    t.property = AnimationTrack::Property::LocalEulerAngles;
    // Two keys are enough: the pose between them is interpolated, so half of the time gives half
    // of the turn.
    t.keys = {{0, {0, 0, from}}, {seconds, {0, 0, to}}};
    c.tracks.push_back(t);
    return c;
}

// Counts the operations that animation events call on it by name (kept outside, as the gate is
// destroyed during the test).
class Gate final : public Behaviour {
public:
    static inline int opened = 0;
    void Opened() { ++opened; }
    // The text given here is the name by which a clip event finds the method, so it must stay the
    // same as the "Opened" in the events below.
    static auto reflect() { return Reflect<Gate>("Gate").method("Opened", &Gate::Opened); }
};

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAnimTypes();
        types().add<Gate>();
        log::setStderr(false);
    }
    void TearDown() override { log::setStderr(true); }
    void run(float seconds, float dt = 0.1f) {
        // Adding 0.1f repeatedly drifts a little, and the small margin keeps a sum just under the
        // limit from causing one frame too many. run(0.5f) makes five steps and run(2.5f) makes
        // 25.
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            world.step(dt);
        }
    }
    float zAngle(const Object& o) const {
        float z = o.localEulerAngles().z;
        // Maps 350 to -10, so an object resting a hair below zero compares as near 0 and not as
        // near 360.
        return z > 180 ? z - 360 : z;
    }
    World world;
};

TEST_F(AnimationTest, PlayingAClipStopsTheOneThatWasPlaying) {
    auto* anim = world.createObjectWith<Animation>("Barrier");
    anim->inlineClips = {swing("Barrier Open", 0, 80, 1), swing("Barrier Close", 80, 0, 1)};
    Object& barrier = anim->object();

    EXPECT_TRUE(anim->Play("Barrier Open"));
    run(0.5f);
    // Five frames of 0.1 s reach the middle of the 1 s clip, and half of 80 degrees is 40.
    EXPECT_NEAR(zAngle(barrier), 40, 0.5f);
    EXPECT_TRUE(anim->Play("Barrier Close"));
    EXPECT_FALSE(anim->IsPlaying("Barrier Open"));
    EXPECT_TRUE(anim->IsPlaying("Barrier Close"));
    world.step(0.25f);
    EXPECT_NEAR(zAngle(barrier), 60, 0.5f);  // the close clip's pose, not the open one's
    run(1.0f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(zAngle(barrier), 0, 0.5f);  // once: holds the last pose

    // Tried first with nothing playing and then again while a clip runs, since a failed lookup
    // must not stop the current clip.
    EXPECT_FALSE(anim->Play("Barrier Jump"));
    EXPECT_TRUE(anim->Play("Barrier Open"));
    EXPECT_FALSE(anim->Play("Barrier Jump"));
    EXPECT_TRUE(anim->IsPlaying("Barrier Open"));  // an unknown name leaves playback alone
}

TEST_F(AnimationTest, EventsFireOncePerPassAtTheirTime) {
    // PingPong runs forward for one second and backward for the next, so 0.25 is passed on the way
    // out, on the way back at 1.75 and on the way out again. An event at 1.0 lies on the turn and
    // must not count for both directions. For Loop at 0.5 the last of the 25 frames lands on the
    // third firing, at 2.5 s.
    struct Case {
        WrapMode wrap;
        float eventTime;
        int expected;  // within 2.5 s of a 1 s clip
    } cases[] = {
        {WrapMode::Once, 0.5f, 1},      {WrapMode::ClampForever, 0.5f, 1},
        {WrapMode::Loop, 0.5f, 3},       // 0.5, 1.5, 2.5
        {WrapMode::Loop, 0.0f, 3},       // 0, 1, 2
        {WrapMode::PingPong, 0.25f, 3},  // 0.25, 1.75, 2.25
        {WrapMode::PingPong, 1.0f, 1},   // the turning point, once
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.wrap)) + " at " + std::to_string(c.eventTime));
        auto* anim = world.createObjectWith<Animation>("Prop");
        AnimationClip clip = swing("Spin", 0, 90, 1, c.wrap);
        // The function name is empty, so the listener added below is the only thing this event
        // reaches.
        clip.events.push_back({c.eventTime, "", {}});
        std::vector<double> firedAt;
        clip.events[0].event.addListener([&] { firedAt.push_back(world.time().time); });
        anim->inlineClips = {clip};
        anim->Play("Spin");
        double start = world.time().time;
        run(2.5f);
        EXPECT_EQ(static_cast<int>(firedAt.size()), c.expected);
        if (!firedAt.empty() && c.wrap != WrapMode::PingPong) {
            // It fires in the first frame that reaches the event's time after the call.
            EXPECT_NEAR(firedAt[0] - start, c.eventTime, 0.1 + 1e-4);
        }
        // The listener refers to firedAt, which ends with this turn of the loop, so the object
        // must not play on into the next case. The zero step runs a frame without moving time.
        world.destroy(&anim->object());
        world.step(0.0f);
    }
}

TEST_F(AnimationTest, EventsCallOperationsByNameAndSurviveTheirObjectBeingDestroyed) {
    auto* anim = world.createObjectWith<Animation>("Gate");
    anim->object().addComponent<Gate>();
    Gate::opened = 0;
    AnimationClip clip = swing("Open", 0, 80, 1);
    // Two events share 0.5 s: the first calls Gate and the second destroys the object. The one at
    // 0.8 s must then stay silent.
    clip.events = {{0.5f, "Opened", {}}, {0.5f, "", {}}, {0.8f, "Opened", {}}};
    int afterDestroy = 0;
    // Destroys the playing object from inside its own clip's event, while that frame's events are
    // still being handled.
    clip.events[1].event.addListener([&] { world.destroy(&anim->object()); });
    clip.events[2].event.addListener([&] { ++afterDestroy; });
    anim->inlineClips = {clip};
    anim->Play("Open");
    run(0.6f);
    EXPECT_EQ(Gate::opened, 1);
    // Carries the time past 0.8 s, where the third event would have fired had the object lived.
    run(1.0f);
    EXPECT_EQ(afterDestroy, 0);
}

TEST_F(AnimationTest, AnimatorFollowsItsBoolParameter) {
    Object* box = world.createObject("MessageBox");
    // The box stays inactive while its parameters, states and clips are filled in, so the animator
    // starts with a complete setup.
    box->setActive(false);
    auto* animator = box->addComponent<Animator>();
    animator->parameters = {{"IsOpen", false}};
    // Each state is paired with the name of the clip it plays: state Closed plays clip Close. A
    // transition gives the state to leave, the state to enter, the parameter and the value that
    // triggers it.
    animator->states = {{"Closed", "Close"}, {"Open", "Open"}};
    animator->transitions = {{"Closed", "Open", "IsOpen", true}, {"Open", "Closed", "IsOpen", false}};
    AnimationClip open;
    open.name = "Open";
    AnimationTrack grow;
    grow.property = AnimationTrack::Property::LocalScale;
    grow.keys = {{0, {0, 0, 0}}, {0.2f, {1, 1, 1}}};
    open.tracks = {grow};
    int shown = 0;
    open.events.push_back({0.2f, "", {}});
    open.events[0].event.addListener([&] { ++shown; });
    AnimationClip close = open;
    close.name = "Close";
    // The copy brought the opening event along. Left in place, it would raise the shown count on
    // closing as well.
    close.events.clear();
    // Only the values change places, not the times, so the scale runs from 1 to 0 over the same
    // 0.2 s and the keys stay in time order.
    std::swap(close.tracks[0].keys[0].value, close.tracks[0].keys[1].value);
    animator->inlineClips = {open, close};
    box->setActive(true);

    run(0.3f);
    // IsOpen is false at the start, so the animator rests in Closed. After 0.3 s its 0.2 s clip is
    // over and the scale is held at 0.
    EXPECT_EQ(animator->currentState(), "Closed");
    EXPECT_NEAR(box->localScale().x, 0, 1e-5f);
    animator->SetBool("IsOpen", true);
    EXPECT_TRUE(animator->GetBool("IsOpen"));
    run(0.3f);
    EXPECT_EQ(animator->currentState(), "Open");
    EXPECT_NEAR(box->localScale().x, 1, 1e-5f);
    EXPECT_EQ(shown, 1);
    animator->SetBool("IsOpen", true);  // already open: no new transition, no new event
    run(0.3f);
    EXPECT_EQ(shown, 1);
    animator->SetBool("IsOpen", false);
    run(0.3f);
    EXPECT_EQ(animator->currentState(), "Closed");
    EXPECT_NEAR(box->localScale().x, 0, 1e-5f);

    animator->SetBool("IsClosed", true);  // not a parameter: ignored
    EXPECT_FALSE(animator->GetBool("IsClosed"));
    // contains still finds the message although output to stderr is off.
    EXPECT_TRUE(log::contains("no parameter \"IsClosed\""));
}

TEST_F(AnimationTest, ClipFilesAreReadWithTheirErrorsLocated) {
    std::string error;
    auto clip = parseAnimationClip(R"({"name": "Barrier Open", "wrapMode": "Loop",
        "tracks": [{"path": "Arm", "property": "LocalEulerAngles", "interpolation": "Smooth",
                    "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 0, 80]}]},
                   {"property": "Active", "keys": [{"time": 0, "value": true}, {"time": 1, "value": false}]}],
        "events": [{"time": 1, "function": "Opened"}]})",
                                   "animations/barrier_open.json", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "Barrier Open");
    EXPECT_FLOAT_EQ(clip->duration(), 2);
    EXPECT_FLOAT_EQ(clip->tracks[0].evaluate(1).z, 40);
    // At 0.5 s of 2 s the fraction u is 0.25, and the Smooth curve 3u² - 2u³ gives 0.1875 -
    // 0.03125 = 0.15625, so the angle is 12.5. At the halfway point the curve gives exactly 0.5,
    // hence the 40 above.
    EXPECT_FLOAT_EQ(clip->tracks[0].evaluate(0.5f).z, 80 * 0.15625f);  // eased
    EXPECT_FLOAT_EQ(clip->tracks[1].evaluate(0.99f).x, 1);             // activation steps

    // where is the path to the offending value inside the JSON. For example, /tracks/0/keys/1/time
    // names the second key, whose time 0 comes before the first key's 1. The last case has no
    // object to point into, so part of the message is matched instead.
    struct Bad {
        const char* text;
        const char* where;
    } cases[] = {
        {R"({"wrapMode": "Bounce"})", "/wrapMode"},
        {R"({"tracks": [{"property": "Colour", "keys": []}]})", "/tracks/0/property"},
        {R"({"tracks": [{"property": "LocalScale", "keys": [{"time": 1, "value": 1}, {"time": 0, "value": 2}]}]})",
         "/tracks/0/keys/1/time"},
        {R"({"events": [{"time": "soon", "function": "Go"}]})", "/events/0/time"},
        {"[1, 2]", "JSON object"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(parseAnimationClip(c.text, "animations/bad.json", error));
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        EXPECT_NE(error.find("animations/bad.json"), std::string::npos) << error;
    }
}

}  // namespace

namespace {

TEST_F(AnimationTest, TheBarrierClipFilesSwingTheArm) {
    AssetLibrary shipped(NY_ASSETS);
    Object* barrier = world.createObject("Barrier");
    // The animation component sits on Barrier while the angle is read from its child, so the clip
    // files have to address the child by the name Arm.
    Object* arm = world.createObject("Arm", barrier);
    barrier->setActive(false);
    auto* anim = barrier->addComponent<Animation>();
    for (const char* path : {"animations/barrier_open.json", "animations/barrier_close.json"}) {
        std::string error;
        auto clip = shipped.load<AnimationClip>(path, error);
        ASSERT_TRUE(clip) << error;
        anim->clips.push_back(clip);
    }
    barrier->setActive(true);
    ASSERT_TRUE(anim->Play("Barrier Open"));
    // Eleven frames pass the one-second mark, and the tight tolerance asks for the end pose. A
    // clip file lasting noticeably longer would fail here.
    run(1.1f);
    EXPECT_NEAR(zAngle(*arm), 80, 1e-3f);
    ASSERT_TRUE(anim->Play("Barrier Close"));
    run(1.1f);
    EXPECT_NEAR(zAngle(*arm), 0, 1e-3f);
}

}  // namespace
