/*
 * Runs the props and zones of a level in a simulated world and checks what they do frame by frame.
 * The scene tests call load() first, build a prop with the parts it needs, then use step() to let
 * frames pass. Where a collider's tag decides the outcome, enter and exit events are sent by hand,
 * so the result depends on the tag and not on bodies really touching. Expected values follow from
 * the frame time: 60 frames make one second. The task list needs no scene and gets a bare World of
 * its own.
 */
#include "objectives/level_props.h"

#include <memory>

#include "dialogue/dialogue_manager.h"
#include "gameplay_fixture.h"
#include "objectives/road_rules.h"
#include "objectives/tasks.h"
#include "objectives/ticket_zones.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/physics/rigidbody.h"

using namespace platform;
using nytest::GameplayScene;
using nytest::kDt;

namespace {

using LevelProps = GameplayScene;

std::shared_ptr<AnimationClip> clipNamed(const char* name) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = 1;
    return clip;
}

// The tag sits on the object while the event carries the collider, so a zone has to look from the
// collider to its object to decide. The object stays in the world; callers only borrow the
// pointer.
BoxCollider* colliderTagged(World& w, const char* tag) {
    Object* o = w.createObject(std::string(tag) + " Object");
    o->setTag(tag);
    return o->addComponent<BoxCollider>();
}

TEST_F(LevelProps, SignalZoneHandsATicketAtEveryEntry) {
    struct Case {
        const char* storedName;  // null: nothing stored
        const char* ticket;
    } cases[] = {{nullptr, "Name : Player\nViolation : Red Light\nFine : $ 200"},
                 {"Ana", "Name : Ana\nViolation : Red Light\nFine : $ 200"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticket);
        platform::setPrefs(world, nullptr);
        // The name has to be stored before load(), so that it is already there when the scene
        // starts. Without one the ticket falls back to "Player".
        if (c.storedName) {
            prefs(world).setString("Name", c.storedName);
        }
        load();
        Object* boxObject = world.createObject("Ticket Box");
        boxObject->addComponent<Animator>();
        auto* box = boxObject->addComponent<dialogue::DialogueManager>();
        box->dialogueText = world.createObject("Text", boxObject)->addComponent<Label>();
        Object* zone = world.createObject("Signal");
        zone->addComponent<objectives::SignalArea>()->signalTicketDialogue = box;
        Object* limit = world.createObject("Speed Limit");
        limit->addComponent<objectives::SpeedLimitArea>()->speedTicketDialogue = box;
        step();
        world.sendTriggerEnter(*zone, *colliderTagged(world, "Body Collider"));
        // Both zones write to the same box, so one look at showMessage covers two refusals: the
        // signal zone ignores a "Body Collider", and the speed limit zone gives no ticket for this
        // plain entry of the car's own collider.
        world.sendTriggerEnter(*limit, *gm->vehicle->find("CarCollider")->getComponent<BoxCollider>());
        EXPECT_FALSE(box->showMessage) << "only the signal zone, only for \"Car\"";
        // The second round shows that the zone keeps no "already fined" state: once the box is
        // hidden, driving in again brings the full ticket back.
        for (int entry = 0; entry < 2; ++entry) {
            drive(zone);
            EXPECT_TRUE(box->showMessage);
            EXPECT_EQ(box->message, c.ticket);
            box->HideDialogue();
        }
        EXPECT_EQ(prefs(world).getInt("Cash"), 0) << "the fine exists only on paper";
    }
}

TEST_F(LevelProps, ParkingSwapsMarkerForBarWhileTheCarIsInTheSpot) {
    load();
    Object* spot = world.createObject("Spot");
    auto* parking = spot->addComponent<objectives::Parking>();
    parking->parkingPoint = world.createObject("Marker", spot);
    parking->progressBar = world.createObject("Bar", spot);
    // The bar starts hidden, as the spot expects while it is empty; otherwise the check after the
    // entry would pass without the spot having done anything.
    parking->progressBar->setActive(false);
    step();
    auto* car = gm->vehicle->find("CarCollider")->getComponent<BoxCollider>();
    BoxCollider* body = colliderTagged(world, "Body Collider");
    world.sendTriggerEnter(*spot, *body);
    EXPECT_TRUE(parking->parkingPoint->activeSelf()) << "only \"Car\" counts";
    world.sendTriggerEnter(*spot, *car);
    EXPECT_FALSE(parking->parkingPoint->activeSelf());
    EXPECT_TRUE(parking->progressBar->activeSelf());
    // Leaving undoes both changes, so the spot is ready for another attempt.
    world.sendTriggerExit(*spot, *car);
    EXPECT_TRUE(parking->parkingPoint->activeSelf());
    EXPECT_FALSE(parking->progressBar->activeSelf());
}

TEST_F(LevelProps, StandingInTheSpotFillsTheBarAndCompletesTheLevel) {
    load();
    auto* body = gm->vehicle->addComponent<Rigidbody>();
    // Gravity would add falling speed to the body, and the bar fills only while the vehicle
    // stands. Without it the velocity stays what the test sets.
    body->useGravity = false;
    Object* bar = world.createObject("Bar");
    // Switched off before the component is added, so the step() below cannot start filling the bar
    // early.
    bar->setActive(false);
    auto* progress = bar->addComponent<objectives::ParkingProgress>();
    progress->gameManager = gm;
    progress->fill = world.createObject("Fill", bar);
    progress->standSeconds = 2;
    int parked = 0;
    progress->onParked.addListener([&parked] { ++parked; });
    step();

    body->velocity = {0, 0, 5};  // 18 km/h: rolling through does not count
    bar->setActive(true);
    step(30);
    EXPECT_FLOAT_EQ(progress->progress, 0);
    body->velocity = {};
    // One second of the two in standSeconds gives 1 / 2 = 0.5, and the fill's x scale shows the
    // same fraction.
    step(60);
    EXPECT_NEAR(progress->progress, 0.5f, 0.01f);
    EXPECT_NEAR(progress->fill->localScale().x, 0.5f, 0.01f);
    // Progress belongs to one stay: switching the bar off and on again, which is what a parking
    // spot does to its progressBar on exit and entry, drops the half already earned.
    bar->setActive(false);  // driving out of the spot
    bar->setActive(true);
    EXPECT_FLOAT_EQ(progress->progress, 0) << "coming back starts an empty bar";
    // 119 frames are about 1.98 s, just short of 2 s. The next two frames pass the limit with one
    // to spare, so rounding in the summed frame times cannot decide the result.
    step(119);
    EXPECT_FALSE(gm->levelComplete);
    step(2);
    EXPECT_TRUE(gm->levelComplete);
    EXPECT_EQ(parked, 1);
    step(30);
    EXPECT_EQ(parked, 1) << "a full bar reports once";
    EXPECT_EQ(gm->levelManager->levelStatus, gameplay::LevelManager::Complete);
}

TEST_F(LevelProps, BarrierOpensAndClosesForTheBodyColliderOnly) {
    load();
    Object* gate = world.createObject("Gate");
    auto* animation = gate->addComponent<Animation>();
    // With automatic play off, playingClip() stays empty until the barrier itself starts a clip.
    animation->playAutomatically = false;
    animation->clips = {clipNamed("Barrier Open"), clipNamed("Barrier Close")};
    gate->addComponent<objectives::Barrier>();
    step();
    BoxCollider* car = colliderTagged(world, "Car");
    BoxCollider* body = colliderTagged(world, "Body Collider");
    world.sendTriggerEnter(*gate, *car);
    EXPECT_EQ(animation->playingClip(), "") << "\"Car\" leaves it closed";
    world.sendTriggerEnter(*gate, *body);
    EXPECT_EQ(animation->playingClip(), "Barrier Open");
    // The exit is filtered by tag just like the entry. If it were not, a "Car" collider leaving
    // first would close the barrier while the body is still inside.
    world.sendTriggerExit(*gate, *car);
    EXPECT_EQ(animation->playingClip(), "Barrier Open");
    world.sendTriggerExit(*gate, *body);
    EXPECT_EQ(animation->playingClip(), "Barrier Close");
}

// The bound is checked against the height before the move and the result is not clamped, so the
// lifter can overshoot by up to one step: from 2.49 it still moves 0.02 and ends at 2.51, while
// from 2.5 it does not move.
TEST_F(LevelProps, LifterTestsItsBoundBeforeEachStep) {
    struct Case {
        float height;
        bool up;
        bool down;
        float after;  // height after one frame at 1.2 m/s (0.02 m a frame)
    } cases[] = {
        {2.4f, true, false, 2.42f},                       // still below 2.5: one more step
        {2.49f, true, false, 2.51f},                      // may end a little beyond the bound
        {2.5f, true, false, 2.5f},                        // at the bound: stops
        {-1, false, true, -1},                            // at the bottom: stays
        {0, false, true, -0.02f},    {0, true, true, 0},  // both flags: up and down in one frame
        {0, false, false, 0},
    };
    load();
    Object* forkLift = world.createObject("Fork Lift");
    auto* lift = forkLift->addComponent<objectives::ForkLift>();
    lift->lifter = world.createObject("Lifter", forkLift);
    lift->speed = 1.2f;
    step();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << (c.up ? " up" : "") << (c.down ? " down" : ""));
        // All cases share one fork lift, so the height and both flags are set anew each time; a
        // flag left on from the case before would move the lifter again.
        lift->lifter->setLocalPosition({0, c.height, 0});
        lift->lifterMoveUp(c.up);
        lift->lifterMoveDown(c.down);
        step();
        EXPECT_NEAR(lift->lifter->localPosition().y, c.after, 1e-5f);
    }
}

TEST_F(LevelProps, LifterMovesAlongItsOwnUpAxis) {
    load();
    Object* forkLift = world.createObject("Fork Lift");
    auto* lift = forkLift->addComponent<objectives::ForkLift>();
    lift->lifter = world.createObject("Lifter", forkLift);
    lift->lifter->setLocalRotation(Quat::euler(0, 0, 90));  // its up points along -x of the truck
    lift->speed = 6;
    lift->up = true;
    // Two frames at speed 6 make 2 * 6 / 60 = 0.2. Turned by 90 degrees about z, the lifter's up
    // is (-1, 0, 0), so all of it goes into x; moving along the parent's y would give (0, 0.2)
    // instead.
    step(2);
    EXPECT_NEAR(lift->lifter->localPosition().x, -0.2f, 1e-4f);
    EXPECT_NEAR(lift->lifter->localPosition().y, 0, 1e-4f);
}

TEST_F(LevelProps, ObjectRotationTurnsOnGameTimeAboutItsChosenAxes) {
    load();
    Object* sign = world.createObject("Sign");
    auto* spin = sign->addComponent<objectives::ObjectRotation>();
    spin->speed = 90;
    spin->y = true;
    // 90 degrees a second for 60 frames is a quarter turn about y, the one axis switched on.
    step(60);
    EXPECT_NEAR(sign->eulerAngles().y, 90, 0.01f);
    // A time scale of 0 makes the game's frame time 0, so another 60 frames add no angle. A
    // rotation driven by real time would reach 180.
    world.time().timeScale = 0;
    step(60);
    EXPECT_NEAR(sign->eulerAngles().y, 90, 0.01f) << "stands still while paused";
}

TEST_F(LevelProps, AnimationDelayPlaysItsClipAfterTheDelayOrNothingWithoutOne) {
    load();
    Object* flag = world.createObject("Flag");
    auto* animation = flag->addComponent<Animation>();
    animation->playAutomatically = false;
    animation->clips = {clipNamed("Wave")};
    auto* delayed = flag->addComponent<objectives::AnimationDelay>();
    delayed->animationClip = animation->clips[0];
    delayed->delay = 0.5f;
    Object* bare = world.createObject("Bare");
    auto* bareAnimation = bare->addComponent<Animation>();
    bareAnimation->playAutomatically = false;
    bareAnimation->clips = {clipNamed("Wave")};
    bare->addComponent<objectives::AnimationDelay>()->delay = 0.5f;
    // The delay of 0.5 s is 30 frames: after 20 the clip must still be waiting, after 40 it must
    // have started.
    step(20);
    EXPECT_EQ(animation->playingClip(), "");
    step(20);
    EXPECT_EQ(animation->playingClip(), "Wave");
    EXPECT_EQ(bareAnimation->playingClip(), "") << "no clip: nothing plays";
    // The component without a clip has to skip the play call altogether; trying and failing would
    // leave this message in the log.
    EXPECT_FALSE(log::contains("cannot play"));
}

TEST(TaskManager, AddRemoveAndTickOffTasks) {
    World world;
    auto* list = world.createObjectWith<objectives::TaskManager>("Tasks");
    auto* gate = world.createObjectWith<objectives::Task>("Gate");
    gate->taskName = "Drive through the gate";
    auto* park = world.createObjectWith<objectives::Task>("Park");
    park->taskName = "Park in the spot";
    auto* stray = world.createObjectWith<objectives::Task>("Stray");
    list->AddTask(gate);
    list->AddTask(park);
    // Adding does not filter duplicates: the list is now gate, park, gate.
    list->AddTask(gate);
    list->RemoveTask(stray);
    EXPECT_EQ(list->tasks.size(), 3u) << "a task not in the list changes nothing";
    list->RemoveTask(gate);
    ASSERT_EQ(list->tasks.size(), 2u);
    EXPECT_EQ(list->tasks[0].get(), park) << "the first occurrence goes";
    EXPECT_EQ(list->tasks[1].get(), gate);
    // Moving on neither removes nor finishes an entry: in the text below Park is still listed
    // first and still open.
    list->NextTask();
    // Done twice is still done: the call sets the flag and does not toggle it.
    gate->TaskIsDone();
    gate->TaskIsDone();
    EXPECT_TRUE(gate->taskIsDone);
    EXPECT_EQ(objectives::taskListText(*list), "\u25CB Park in the spot\n\u2713 Drive through the gate");
    // Nobody calls RemoveTask() here. The list may still hold an entry for the destroyed task, so
    // the text has to leave out tasks that no longer exist.
    world.destroy(&park->object());
    world.step(kDt);
    EXPECT_EQ(objectives::taskListText(*list), "\u2713 Drive through the gate");
}

}  // namespace
