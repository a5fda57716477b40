#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/asset.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/quality_settings.h"
#include "platform/render/register_types.h"
#include "platform/ui/label.h"
#include "platform/ui/register_types.h"
#include "platform/vehicle/blob_shadow.h"
#include "platform/vehicle/boost_flame.h"
#include "platform/vehicle/camera_shake.h"
#include "platform/vehicle/crash_effects.h"
#include "platform/vehicle/skid_marks.h"
#include "platform/vehicle/speedometer.h"
#include "platform/vehicle/stunt_popup.h"
#include "platform/vehicle/tyre_smoke.h"
#include "platform/vehicle/vehicle_test_context.h"

namespace platform {
namespace {

using test::VehicleTestContext;

// A car with the HUD's speedometer and stunt pop-up, the camera's shake and the car's sparks.
struct Feedback : VehicleTestContext {
    Feedback() {
        registerRenderTypes();
        registerUiTypes();
        createFloor();
        spawn({0, 0.5f, 0});
        sparks = car->addComponent<vehicle::CrashEffects>();
        Object* hud = world.createObject("HUD");
        speedText = world.createObjectWith<Label>("Speed", hud);
        speedometer = hud->addComponent<vehicle::Speedometer>();
        speedometer->speedText = speedText;
        Object* pop = world.createObject("Stunt Popup", hud);
        stuntText = world.createObjectWith<Label>("Stunt", pop);
        comboText = world.createObjectWith<Label>("Combo", pop);
        popup = hud->addComponent<vehicle::StuntPopup>();
        popup->popup = pop;
        popup->stuntText = stuntText;
        popup->comboText = comboText;
        Object* camObject = world.createObject("Main Camera");
        camObject->setPosition({0, 3, -8});
        camera = camObject->addComponent<Camera>();
        shake = camObject->addComponent<vehicle::CameraShake>();
        simulate(0.5f);
    }

    Label* speedText = nullptr;
    Label* stuntText = nullptr;
    Label* comboText = nullptr;
    vehicle::Speedometer* speedometer = nullptr;
    vehicle::StuntPopup* popup = nullptr;
    vehicle::CrashEffects* sparks = nullptr;
    Camera* camera = nullptr;
    vehicle::CameraShake* shake = nullptr;
};

TEST(Speedometer, ShowsTheDrivenVehiclesWholeKmh) {
    Feedback f;
    EXPECT_EQ(f.speedText->text, "0");
    f.body().velocity = {0, 0, 25};
    f.frames(1);
    float kmh = std::fabs(f.root().forwardSpeed()) * 3.6f;
    EXPECT_EQ(f.speedText->text, std::to_string(std::lround(kmh)));
    EXPECT_GT(kmh, 80);
}

TEST(StuntPopup, NamesEachStuntWithItsPointsAndTheCombo) {
    Feedback f;
    EXPECT_FALSE(f.popup->popup->activeSelf());
    f.stunts().award("Front Flip", 500);
    f.frames(1);
    EXPECT_TRUE(f.popup->popup->activeSelf());
    EXPECT_EQ(f.stuntText->text, "Front Flip +500");
    EXPECT_EQ(f.comboText->text, "");
    // Two stunts landed in one frame share the pop-up; the second runs a combo.
    f.stunts().award("Back Flip", 500);
    f.stunts().award("Airtime", 80);
    f.frames(1);
    const auto& recent = f.stunts().recentStunts;
    ASSERT_GE(recent.size(), 3u);
    EXPECT_EQ(f.stuntText->text, vehicle::StuntPopup::line("Back Flip", recent[1].points) + "\n" +
                                     vehicle::StuntPopup::line("Airtime", recent[2].points));
    EXPECT_GT(recent[2].combo, 1);
    EXPECT_NE(f.comboText->text.find("COMBO x"), std::string::npos);
    f.simulate(2);
    EXPECT_FALSE(f.popup->popup->activeSelf()) << "it goes once shown long enough";
    EXPECT_EQ(vehicle::StuntPopup::line("Drift", 119.6f), "Drift +120");
}

// A crash shakes the view, never the camera's object, and dies away; it throws sparks.
TEST(CameraShake, AKnockShakesTheViewForAMomentAndThrowsSparks) {
    Feedback f;
    f.createBox("Wall", {0, 1, 20}, {20, 3, 1});
    Vec3 cameraAt = f.camera->object().position();
    EXPECT_EQ(f.shake->amplitude(), 0);
    f.body().velocity = {0, 0, 18};
    int64_t knocks = f.root().lastKnock().count;
    float most = 0;
    int sparks = 0;
    for (int i = 0; i < 120 && most == 0; ++i) {
        f.frames(1);
        most = std::max(most, f.camera->shakeOffset.length());
        sparks = std::max(sparks, f.sparks->liveSparks());
    }
    EXPECT_GT(f.root().lastKnock().count, knocks);
    EXPECT_GT(most, 0.05f);
    EXPECT_GT(sparks, 4);
    EXPECT_EQ(f.camera->object().position().z, cameraAt.z) << "the object stays where code put it";
    f.simulate(1.5f);
    EXPECT_EQ(f.shake->amplitude(), 0);
    EXPECT_EQ(f.camera->shakeOffset.length(), 0);
    EXPECT_EQ(f.sparks->liveSparks(), 0);
}

// Sliding tyres leave marks on the ground; rolling ones do not.
TEST(SkidMarks, SlidingTyresMarkTheGroundRollingOnesDoNot) {
    Feedback f;
    auto* marks = f.car->addComponent<vehicle::SkidMarks>();
    f.frames(1);
    f.body().velocity = f.car->forward() * 20;
    f.simulate(1);
    EXPECT_EQ(marks->marksOnGround(), 0) << "rolling straight";
    f.pad->HandbrakeDown();
    f.pad->SetSteer(0.6f);
    f.simulate(1);
    EXPECT_GT(marks->marksOnGround(), 8);
    int laid = marks->marksOnGround();
    f.pad->HandbrakeUp();
    f.pad->SetSteer(0);
    f.pad->BrakeDown();
    f.simulate(3);
    EXPECT_GE(marks->marksOnGround(), laid) << "marks stay where they were laid";
}

TEST(BlobShadow, LiesUnderTheCarWithoutShadowMapsAndGoesWithTheGround) {
    auto table = QualitySettings::defaultLevels();
    table[0].shadows = false;
    table[1].shadows = true;
    QualitySettings::setLevels(table);
    QualitySettings::setLevel(0);
    Feedback f;
    auto* blob = f.car->addComponent<vehicle::BlobShadow>();
    f.frames(2);
    Object* patch = blob->patch();
    ASSERT_NE(patch, nullptr);
    ASSERT_TRUE(patch->activeSelf());
    // On the floor (its top at y = 0), under the middle of the car, turned with it.
    EXPECT_NEAR(patch->position().x, f.car->position().x, 0.3f);
    EXPECT_NEAR(patch->position().z, f.car->position().z, 0.3f);
    EXPECT_NEAR(patch->position().y, 0.03f, 0.05f);
    auto* r = patch->getComponent<MeshRenderer>();
    EXPECT_NEAR(r->color.a, blob->darkness, 1e-4f) << "all four wheels down";
    EXPECT_LT(r->color.a, 0.999f) << "drawn see-through";
    // A quality level with shadow maps has the car's real shadow instead.
    QualitySettings::setLevel(1);
    f.frames(1);
    EXPECT_FALSE(patch->activeSelf());
    QualitySettings::setLevel(0);
    f.frames(1);
    EXPECT_TRUE(patch->activeSelf());
    // High in the air no wheel touches anything: no patch left on the ground below.
    f.car->setPosition(f.car->position() + Vec3{0, 30, 0});
    f.body().velocity = {};
    f.frames(3);
    EXPECT_FALSE(patch->activeSelf());
    QualitySettings::setLevels({});
    QualitySettings::setLevel(1);
}

// Sliding tyres smoke from a bounded pool; the puffs swell, rise and fade, and a car standing on
// its handbrake makes none.
TEST(TyreSmoke, SlidingTyresPuffSmokeThatSwellsRisesAndFades) {
    Feedback f;
    auto* smoke = f.car->addComponent<vehicle::TyreSmoke>();
    f.frames(1);
    f.pad->HandbrakeDown();
    f.simulate(1);
    EXPECT_EQ(smoke->livePuffs(), 0) << "locked, but standing still";
    f.pad->HandbrakeUp();
    f.body().velocity = f.car->forward() * 20;
    f.simulate(1);
    EXPECT_EQ(smoke->livePuffs(), 0) << "rolling straight";
    f.pad->HandbrakeDown();
    f.pad->SetSteer(0.6f);
    int most = 0;
    for (int i = 0; i < 60; ++i) {
        f.frames(1);
        most = std::max(most, smoke->livePuffs());
        ASSERT_LE(smoke->livePuffs(), 24);
        ASSERT_LT(smoke->thickestAlpha(), 1) << "always drawn see-through";
    }
    EXPECT_GT(most, 6);
    EXPECT_GT(smoke->thickestAlpha(), 0.1f);
    EXPECT_LE(smoke->poolSize(), 24);

    // Stop sliding: what is in the air goes on swelling and rising, thinner, then ends.
    f.pad->HandbrakeUp();
    f.pad->SetSteer(0);
    f.body().velocity = {};
    f.frames(12);
    // The youngest puff is the thickest once all of them have thickened.
    Object* pool = f.world.find(f.car->name() + " Tyre Smoke");
    ASSERT_NE(pool, nullptr);
    Object* puff = nullptr;
    float alpha = 0;
    for (int i = 0; i < pool->childCount(); ++i) {
        Object* p = pool->child(i);
        if (p->activeSelf() && p->getComponent<MeshRenderer>()->color.a > alpha) {
            puff = p;
            alpha = p->getComponent<MeshRenderer>()->color.a;
        }
    }
    ASSERT_NE(puff, nullptr);
    Vec3 at = puff->position();
    float size = puff->localScale().x;
    f.frames(6);
    ASSERT_TRUE(puff->activeSelf());
    EXPECT_GT(puff->position().y, at.y);
    EXPECT_GT(puff->localScale().x, size);
    EXPECT_LT(puff->getComponent<MeshRenderer>()->color.a, alpha);
    f.simulate(1.5f);
    EXPECT_EQ(smoke->livePuffs(), 0);
    EXPECT_EQ(smoke->thickestAlpha(), 0);
}

// Smoke and marks only show the driving: with them or without, the same inputs give the same run.
TEST(TyreSmoke, LeavesTheDrivingBitForBitAsItWas) {
    auto run = [](bool effects, int& puffs) {
        Feedback f;
        if (effects) {
            f.car->addComponent<vehicle::TyreSmoke>();
            f.car->addComponent<vehicle::SkidMarks>();
        }
        f.pad->ThrottleDown();
        std::vector<float> poses;
        for (int frame = 0; frame < 300; ++frame) {
            if (frame == 120) {
                f.pad->HandbrakeDown();
                f.pad->SetSteer(0.7f);
            }
            f.frames(1);
            if (auto* smoke = f.car->getComponent<vehicle::TyreSmoke>()) {
                puffs = std::max(puffs, smoke->livePuffs());
            }
            Vec3 p = f.car->position();
            Quat q = f.car->rotation();
            poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return poses;
    };
    int puffs = 0;
    std::vector<float> plain = run(false, puffs);
    std::vector<float> smoky = run(true, puffs);
    EXPECT_GT(puffs, 4) << "the run slid and smoked";
    ASSERT_EQ(plain.size(), smoky.size());
    EXPECT_EQ(std::memcmp(plain.data(), smoky.data(), plain.size() * sizeof(float)), 0);
}

// A car sliding on the handbrake for `seconds`, on the road or on grass (a ground with a
// GroundSurface), with the feedback component `T` added before it starts.
template <typename T>
struct Slide : VehicleTestContext {
    Slide(bool grass, float seconds) {
        registerRenderTypes();
        Object* floor = createFloor();
        if (grass) {
            floor->addComponent<vehicle::GroundSurface>();
        }
        spawn({0, 0.5f, 0});
        feedback = car->addComponent<T>();
        simulate(0.5f);
        body().velocity = car->forward() * 20;
        pad->HandbrakeDown();
        pad->SetSteer(0.6f);
        simulate(seconds);
    }

    // The pool the component keeps its pieces in (named after the car), and those on show in it.
    Object* pool(const std::string& name) { return world.find(car->name() + " " + name); }
    static std::vector<const MeshRenderer*> shown(const Object& pool) {
        std::vector<const MeshRenderer*> pieces;
        for (int i = 0; i < pool.childCount(); ++i) {
            if (pool.child(i)->activeSelf()) {
                pieces.push_back(pool.child(i)->getComponent<MeshRenderer>());
            }
        }
        return pieces;
    }

    T* feedback = nullptr;
};

TEST(SkidMarks, OffTheRoadTheMarksAreSoil) {
    for (bool grass : {false, true}) {
        SCOPED_TRACE(grass ? "grass" : "road");
        Slide<vehicle::SkidMarks> f(grass, 1);
        Object* pool = f.pool("Skid Marks");
        ASSERT_NE(pool, nullptr);
        ASSERT_GT(f.feedback->marksOnGround(), 0);
        Color want = grass ? f.feedback->soilColor : vehicle::SkidMarks::kRubber;
        for (const MeshRenderer* m : f.shown(*pool)) {
            EXPECT_EQ(m->drawColor(), want);
        }
    }
}

// Off the road the tyres throw up dust instead of smoke.
TEST(TyreSmoke, OffTheRoadThePuffsAreDust) {
    for (bool grass : {false, true}) {
        SCOPED_TRACE(grass ? "grass" : "road");
        Slide<vehicle::TyreSmoke> f(grass, 0.5f);
        Object* pool = f.pool("Tyre Smoke");
        ASSERT_NE(pool, nullptr);
        ASSERT_GT(f.feedback->livePuffs(), 0);
        Color want = grass ? f.feedback->dustColor : Color{};
        for (const MeshRenderer* p : f.shown(*pool)) {
            Color c = p->color;
            EXPECT_EQ((Color{c.r, c.g, c.b, 1}), want);
        }
    }
}

// The flame and the roar are there exactly while the car boosts, and go when the boost is let go
// or runs out.
TEST(BoostFlame, BurnsAndRoarsOnlyWhileBoosting) {
    Feedback f;
    auto* roar = f.world.createObjectWith<AudioSource>("Boost Sound", f.car);
    roar->playOnAwake = false;
    std::string error;
    roar->clip = assets(f.world).load<AudioClip>("generated:boost", error);
    ASSERT_TRUE(roar->clip) << error;
    auto* flame = f.car->addComponent<vehicle::BoostFlame>();
    flame->boostSound = roar;
    f.frames(2);
    ASSERT_TRUE(flame->flame());
    auto burning = [&] { return flame->flame()->activeSelf(); };
    EXPECT_FALSE(burning());
    f.pad->ThrottleDown();
    f.simulate(0.5f);
    EXPECT_FALSE(burning()) << "driving alone shows no flame";
    EXPECT_FALSE(roar->isPlaying());
    f.pad->BoostDown();
    f.simulate(0.5f);
    EXPECT_TRUE(f.engine().boosting());
    EXPECT_TRUE(burning());
    EXPECT_TRUE(roar->isPlaying());
    // Behind the car, streaming back from its rear.
    Vec3 local = f.car->inverseTransformPoint(flame->flame()->child(0)->position());
    EXPECT_LT(local.z, flame->exhaust.z);
    f.pad->BoostUp();
    f.simulate(0.2f);
    EXPECT_FALSE(burning());
    EXPECT_FALSE(roar->isPlaying());
    f.pad->BoostDown();
    f.simulate(6);  // longer than a full boost lasts
    EXPECT_FALSE(f.engine().boosting());
    EXPECT_FALSE(burning()) << "an empty boost burns nothing";
}

}  // namespace
}  // namespace platform
