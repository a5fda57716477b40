/*
 * Puts a camera, a stand and a vehicle made of a single box into a fresh world, steps it so that
 * StageFraming can place the camera, and checks where the vehicle ends up. The first test projects
 * the corners of the box to pixels itself and compares them with the area that the insets leave
 * free. The second puts two framings on one camera object and switches their screens on and off.
 * In both, a change to the stand or to a screen must be followed by a step before the camera is
 * read.
 */
#include "garage/stage_framing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/mat4.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace {

using platform::Vec3;

// The garage's camera, stand and a vehicle of each size on it, at a tablet's 4:3, a laptop's 16:9
// and a phone's 20:9: whichever way the stand has turned it, every corner of the vehicle lies in
// the part of the screen the controls leave free, and it is not lost in that part.
TEST(StageFraming, TheVehicleFitsBetweenTheControlsAtEveryAspectRatio) {
    struct Screen {
        int width;
        int height;
    } screens[] = {{1280, 960}, {1280, 720}, {2400, 1080}};
    const Vec3 sizes[] = {{1.9f, 1.3f, 4.1f}, {2.4f, 2.1f, 5.8f}};
    for (const Screen& s : screens) {
        for (Vec3 size : sizes) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + ", " +
                         std::to_string(size.z) + " m");
            platform::World world;
            world.system<platform::UiSystem>().setScreenSize(s.width, s.height);
            auto* canvas = world.createObjectWith<platform::Canvas>("MenuCanvas");
            canvas->referenceResolution = {1920, 1080};
            platform::Object* screen = world.createObject("Garage", &canvas->object());
            platform::Object* stand = world.createObject("VehiclesParent");
            stand->setPosition({1.1f, 0.42f, 0.2f});
            platform::Object* vehicle = world.createObject("Vehicle", stand);
            platform::Object* body = world.createObject("Body", vehicle);
            // Half the height up, so the underside of the box rests at the stand's own height: a
            // box 1.3 high is centred at 0.65 and spans 0 to 1.3.
            body->setLocalPosition({0, size.y / 2, 0.3f});  // off the axis, as a long bed puts it
            body->addComponent<platform::MeshRenderer>()->size = size;
            platform::Object* eye = world.createObject("Main Camera");
            eye->setPosition({0, 3, -8});
            eye->setEulerAngles({12, 0, 0});
            auto* camera = eye->addComponent<platform::Camera>();
            camera->fieldOfView = 55;
            auto* framing = eye->addComponent<garage::StageFraming>();
            framing->screen = screen;
            framing->vehicles = stand;
            framing->canvas = canvas;

            // The insets are in canvas units and the corners below are in pixels, so each inset is
            // multiplied by the canvas scale first. The right and top insets count back from the
            // far edge, because x grows to the right and y upwards.
            const float scale = world.system<platform::UiSystem>().scaleOf(*canvas);
            const float freeLeft = framing->leftInset * scale;
            const float freeRight = static_cast<float>(s.width) - framing->rightInset * scale;
            const float freeTop = static_cast<float>(s.height) - framing->topInset * scale;
            const float freeBottom = framing->bottomInset * scale;
            // At depth z the view reaches z * tanV up and down, and aspect times that to each
            // side. For 55 degrees tanV is about 0.52, so 10 m away the half height is about 5.2
            // m.
            const float tanV = std::tan(camera->fieldOfView * platform::kDegToRad / 2);
            const float aspect = static_cast<float>(s.width) / static_cast<float>(s.height);
            // Kept over all four turns, because a vehicle seen end on spans less than one seen
            // from the side; the check after the loop needs only the largest span.
            float widest = 0;
            float tallest = 0;
            for (float turn : {0.0f, 35.0f, 90.0f, 160.0f}) {
                stand->setEulerAngles({0, turn, 0});
                // The step comes between the turn and the view matrix, so the camera is judged
                // against the stand as it now faces.
                world.step(1.0f / 60);
                const platform::Mat4 view = camera->viewMatrix();
                float lo = INFINITY;
                float hi = -INFINITY;
                float below = INFINITY;
                float above = -INFINITY;
                // The three low bits pick the sign on x, y and z: corner 5 is binary 101, which
                // gives +x, -y, +z.
                for (int corner = 0; corner < 8; ++corner) {
                    const Vec3 local{(corner & 1 ? 0.5f : -0.5f) * size.x,
                                     (corner & 2 ? 0.5f : -0.5f) * size.y,
                                     (corner & 4 ? 0.5f : -0.5f) * size.z};
                    const Vec3 v = view.transformPoint(body->transformPoint(local));
                    // The projection divides by v.z, so a corner level with the camera or behind
                    // it has no usable pixel position; the test stops here.
                    ASSERT_GT(v.z, 0) << "in front of the camera";
                    // The quotient runs from -1 at the left edge to 1 at the right. Adding 1 and
                    // halving turns that into 0 to 1, so a point straight ahead lands on pixel 640
                    // of 1280.
                    const float x = (v.x / (v.z * tanV * aspect) + 1) / 2 * static_cast<float>(s.width);
                    const float y = (v.y / (v.z * tanV) + 1) / 2 * static_cast<float>(s.height);
                    EXPECT_GE(x, freeLeft);
                    EXPECT_LE(x, freeRight);
                    EXPECT_GE(y, freeBottom);
                    EXPECT_LE(y, freeTop);
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                    below = std::min(below, y);
                    above = std::max(above, y);
                }
                widest = std::max(widest, hi - lo);
                tallest = std::max(tallest, above - below);
            }
            // Framed, not lost in the middle: it spans at least half the free width or height.
            EXPECT_GT(std::max(widest / (freeRight - freeLeft), tallest / (freeTop - freeBottom)), 0.5f);
        }
    }
}

// Two framings of one camera, each for its own screen (the garage, the main menu), take turns; with
// neither screen shown the camera is where the scene put it.
TEST(StageFraming, FramingsOfTwoScreensTakeTurnsAndOtherScreensKeepTheScenesCamera) {
    platform::World world;
    platform::Object* garage = world.createObject("Garage");
    platform::Object* menu = world.createObject("Main Menu");
    platform::Object* stand = world.createObject("VehiclesParent");
    world.createObject("Vehicle", stand)->addComponent<platform::MeshRenderer>();
    platform::Object* eye = world.createObject("Main Camera");
    eye->setPosition({0, 3, -8});
    eye->addComponent<platform::Camera>();
    auto* inGarage = eye->addComponent<garage::StageFraming>();
    inGarage->screen = garage;
    inGarage->vehicles = stand;
    auto* onMenu = eye->addComponent<garage::StageFraming>();
    onMenu->screen = menu;
    onMenu->vehicles = stand;
    onMenu->leftInset = 40;
    onMenu->endBeforeMiddle = 300;
    // Both framings sit on the same camera object, so just one of the two screens is active
    // whenever a framed position is expected.
    menu->setActive(false);
    world.step(1.0f / 60);
    const Vec3 framedInGarage = eye->position();
    EXPECT_NE(framedInGarage.z, -8) << "framed in the garage";
    garage->setActive(false);
    menu->setActive(true);
    world.step(1.0f / 60);
    EXPECT_NE(eye->position(), framedInGarage);
    // The camera is not turned and looks along +z with +x to its right, so moving it to a larger x
    // shifts the vehicle left in the picture.
    EXPECT_GT(eye->position().x, framedInGarage.x) << "the vehicle to the left of the menu";
    menu->setActive(false);
    world.step(1.0f / 60);
    // Compared exactly: what comes back is the position from before either framing acted, not the
    // last one that a framing set.
    EXPECT_EQ(eye->position(), (Vec3{0, 3, -8}));
    garage->setActive(true);
    world.step(1.0f / 60);
    // The same position as the first time, so the turn of the other framing and the return to the
    // scene's position leave no drift behind.
    EXPECT_EQ(eye->position(), framedInGarage);
}

}  // namespace
