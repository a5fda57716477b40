/*
 * Builds small worlds in memory, asks the render system for a frame and compares the draws,
 * lights, camera range and sky it gathered with what the components were told. Other tests go
 * through the asset library instead, with materials and textures read from temporary folders,
 * generated by name or shipped with the game. The fixture registers the render types before a test
 * body runs and afterwards puts back the quality levels and the log output, which are shared by
 * the whole process and not held by the world. The tiling test works on generated pixels alone and
 * needs neither world nor fixture.
 */
#include "platform/render/render_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/register_types.h"
#include "platform/render/scene_look.h"
#include "platform/render/scrolling_texture.h"
#include "platform/render/texture_patterns.h"
#include "support/temp_folder.h"

using namespace platform;

namespace {

// A failed load is recorded with its message but does not stop the test, because a function that
// returns a value cannot use the ASSERT macros; the caller then gets a null pointer.
std::shared_ptr<Texture> texture(AssetLibrary& from, const std::string& name) {
    std::string error;
    auto t = from.load<Texture>(name, error);
    EXPECT_TRUE(t) << error;
    return t;
}

// A new world is built for every test, so objects and systems never carry over; only the static
// quality and log settings need undoing by hand.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerRenderTypes();
        log::setStderr(false);
    }
    void TearDown() override {
        // The list is replaced before the index is chosen, since setLevel clamps to the list in
        // force: with the single level "Only" still set, asking for 2 would give 0.
        QualitySettings::setLevels({});
        QualitySettings::setLevel(2);
        log::setStderr(true);
    }
    World world;
};

TEST_F(RenderTest, MaterialTextureChangeIsSeenByEveryRendererUsingIt) {
    std::string error;
    auto mat = assets(world).load<Material>("generated:asphalt", error);
    ASSERT_TRUE(mat) << error;
    auto* road = world.createObjectWith<MeshRenderer>("Road");
    auto* kerb = world.createObjectWith<MeshRenderer>("Kerb");
    road->material = mat;
    kerb->material = mat;
    // The texture is swapped after both renderers already hold the material, so the check fails if
    // a renderer or the frame works from a copy taken at assignment.
    auto night = texture(assets(world), "generated:concrete");
    mat->mainTexture = night;
    RenderFrame f = world.system<RenderSystem>().frame();
    // The count is asserted first because a loop over an empty list would pass without checking
    // anything.
    ASSERT_EQ(f.draws.size(), 2u);
    for (const MeshDraw& d : f.draws) {
        ASSERT_TRUE(d.material);
        EXPECT_EQ(d.material->mainTexture, night);
    }
    // Loading the same material path again hands out the same shared material.
    EXPECT_EQ(assets(world).load("material", "generated:asphalt", error), mat);
}

// The offset has to come from the clock and not be added up by each scroller, or a material shared
// by two of them would move at double speed.
TEST_F(RenderTest, ScrollingTextureFollowsTheClockOnceForEveryRendererOfItsMaterial) {
    auto water = std::make_shared<Material>();
    // Two bodies of the same water, each with its own scroller, and one scroller with nothing to move.
    for (const char* name : {"Lake L", "Lake R"}) {
        auto* o = world.createObject(name);
        o->addComponent<MeshRenderer>()->material = water;
        o->addComponent<ScrollingTexture>()->speed = {0.25f, -0.1f};
    }
    world.createObject("Bare")->addComponent<ScrollingTexture>();
    // 300 steps of 1/60 s make about 5 s of game time. The expected values use the clock's own
    // reading, so rounding in the steps does not matter; the 0.02 allowed is a little more than
    // one step.
    for (int i = 0; i < 300; ++i) {
        world.step(1.0f / 60.0f);
    }
    double t = world.time().time;
    ASSERT_NEAR(t, 5.0, 0.02);
    // Not twice as far for two scrollers, and kept to a fraction: 1.25 and -0.5 repeats.
    auto fraction = [](double s) { return s - std::floor(s); };
    // At 5 s, x is 1.25 and keeps 0.25; had both scrollers added their share it would be 2.5 and
    // keep 0.5. For y, -0.5 minus its floor of -1 gives 0.5, so a negative speed still lands in
    // the range from 0 up to 1.
    EXPECT_NEAR(water->offset.x, fraction(0.25 * t), 1e-4);
    EXPECT_NEAR(water->offset.y, fraction(-0.1 * t), 1e-4);
    EXPECT_GE(water->offset.y, 0.0f);
    EXPECT_LT(water->offset.y, 1.0f);
    // Paused game time stands the water still.
    Vec2 before = water->offset;
    world.time().timeScale = 0;
    world.step(0.5f);
    // Compared exactly, without a tolerance: with the time scale at 0, a step of half a second
    // must leave the clock, and so the offset, where it was.
    EXPECT_EQ(water->offset.x, before.x);
    EXPECT_EQ(water->offset.y, before.y);
}

// The light and the box both ask for shadows, so the flags that reach the frame depend on the
// quality level alone.
TEST_F(RenderTest, QualityLevelSwitchesAtOnceAndClampsBadIndices) {
    world.createObject("Sun")->addComponent<Light>()->shadows = true;
    auto* box = world.createObjectWith<MeshRenderer>("Box");
    box->castShadows = true;
    // With four levels the valid indices are 0 to 3; anything below gives 0 and anything above
    // gives 3. The cases run in order on the same static state, each starting from the level the
    // last one left.
    struct Case {
        int32_t asked;
        int32_t got;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}, {2, 2}, {-1, 0}, {4, 3}, {INT32_MAX, 3}, {INT32_MIN, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(c.asked);
        uint64_t before = QualitySettings::version();
        QualitySettings::setLevel(c.asked);
        EXPECT_EQ(QualitySettings::level(), c.got);
        // The version must grow even when the level stays the same: INT32_MAX follows 4, and both
        // end at level 3.
        EXPECT_GT(QualitySettings::version(), before);
        RenderFrame f = world.system<RenderSystem>().frame();
        EXPECT_EQ(f.quality.name, QualitySettings::levels()[static_cast<size_t>(c.got)].name);
        EXPECT_EQ(f.lights.at(0).shadows, f.quality.shadows);
        EXPECT_EQ(f.draws.at(0).castShadows, f.quality.shadows);
    }
    EXPECT_FALSE(QualitySettings::levels()[0].shadows);  // low draws no shadows

    // With a single level, index 2 clamps to 0, so the current level is still "Only". TearDown
    // removes this list again.
    QualitySettings::setLevels({{"Only", false, 0, 0.5f, 100}});
    EXPECT_EQ(QualitySettings::level(), 0);
    QualitySettings::setLevel(2);
    EXPECT_EQ(QualitySettings::current().name, "Only");
}

// Depth decides only among cameras that can draw. Switching off the object and disabling the
// component are tried separately, as either must take a camera out of the choice.
TEST_F(RenderTest, ActiveCameraIsTheHighestDepthAmongActiveOnes) {
    auto* menu = world.createObjectWith<Camera>("MenuCamera");
    auto* chase = world.createObjectWith<Camera>("ChaseCamera");
    auto* effects = world.createObjectWith<Camera>("EffectsCamera");
    menu->depth = 0;
    chase->depth = 1;
    effects->depth = 5;
    effects->object().setActive(false);
    RenderSystem& rs = world.system<RenderSystem>();
    EXPECT_EQ(rs.activeCamera(), chase);
    effects->object().setActive(true);
    EXPECT_EQ(rs.activeCamera(), effects);
    effects->setEnabled(false);
    chase->object().setActive(false);
    EXPECT_EQ(rs.activeCamera(), menu);
    // The menu camera is the active one here. Its 5000 far plane lies beyond the low level's draw
    // distance, so the frame must report the draw distance instead.
    menu->farClipPlane = 5000;
    QualitySettings::setLevel(0);
    EXPECT_FLOAT_EQ(rs.frame().farPlane, QualitySettings::current().drawDistance);
}

// The parent's yaw of 90 degrees turns +z into +x, so the child at local (0, 0, 1) ends up at (11,
// 0, 0). The stretch is along x only and does not lengthen that step.
TEST_F(RenderTest, WorldMatricesComposeTheHierarchy) {
    Object* parent = world.createObject("Parent");
    parent->setLocalPosition({10, 0, 0});
    parent->setLocalEulerAngles({0, 90, 0});
    parent->setLocalScale({2, 1, 1});
    auto* child = world.createObject("Child", parent)->addComponent<MeshRenderer>();
    child->object().setLocalPosition({0, 0, 1});
    RenderFrame f = world.system<RenderSystem>().frame();
    ASSERT_EQ(f.draws.size(), 1u);
    // Transforming the zero point yields the matrix's translation, which has to agree with the
    // position the object hierarchy works out for itself.
    Vec3 origin = f.draws[0].world.transformPoint({});
    Vec3 expected = child->object().position();
    EXPECT_NEAR(origin.x, expected.x, 1e-4f);
    EXPECT_NEAR(origin.y, expected.y, 1e-4f);
    EXPECT_NEAR(origin.z, expected.z, 1e-4f);
    // The parent's stretch along its own x reaches the child's x axis, which the yaw turns to -z.
    Vec3 fwd = f.draws[0].world.transformDirection(kForward);
    Vec3 right = f.draws[0].world.transformDirection(kRight);
    EXPECT_NEAR(fwd.x, 1, 1e-4f);
    EXPECT_NEAR(right.z, -2, 1e-4f);
    EXPECT_NEAR(right.x, 0, 1e-4f);
}

TEST_F(RenderTest, DayAndNightRigsSwitchByActivation) {
    Object* day = world.createObject("Day Light");
    Object* night = world.createObject("Night Light");
    day->addComponent<Light>()->intensity = 1.2f;
    night->addComponent<Light>()->intensity = 0.3f;
    night->setActive(false);
    RenderSystem& rs = world.system<RenderSystem>();
    // Asserted before lights[0] is read, since indexing an empty vector is undefined.
    ASSERT_EQ(rs.frame().lights.size(), 1u);
    EXPECT_FLOAT_EQ(rs.frame().lights[0].intensity, 1.2f);
    night->setActive(true);
    day->setActive(false);
    ASSERT_EQ(rs.frame().lights.size(), 1u);
    EXPECT_FLOAT_EQ(rs.frame().lights[0].intensity, 0.3f);
    // The day light is already off, so destroying the night one leaves none. The list must be
    // empty at once, without a world step in between.
    world.destroy(night);
    EXPECT_TRUE(rs.frame().lights.empty());
}

TEST_F(RenderTest, SceneSettingsFillTheLookAndRefuseBadValues) {
    auto sky = std::make_shared<Material>();
    sky->shader = Shader::SkyGradient;
    RenderSettings s;
    std::string error;
    ASSERT_TRUE(readRenderSettings(
        assets(world), nlohmann::json::parse(R"({"ambient": "#336699", "fog": {"start": 10, "end": 50}})"), s,
        error))
        << error;
    // Blue is 0x99, which is 153 of 255, or 0.6. The fog block has no on switch of its own; giving
    // it is enough to turn fog on.
    EXPECT_NEAR(s.ambientColor.b, 0.6f, 1e-3f);
    EXPECT_TRUE(s.fog);
    EXPECT_FLOAT_EQ(s.fogEnd, 50);

    RenderSettings kept = s;
    // The JSON handed in is only the settings block, yet the error's place starts with /settings,
    // as it would be found in a whole scene file.
    EXPECT_FALSE(
        readRenderSettings(assets(world), nlohmann::json::parse(R"({"fog": {"start": "near"}})"), s, error));
    EXPECT_NE(error.find("/settings/fog/start"), std::string::npos) << error;
    EXPECT_FALSE(readRenderSettings(assets(world), nlohmann::json::parse(R"({"sky": "materials/none.json"})"),
                                    s, error));
    EXPECT_NE(error.find("/settings/sky"), std::string::npos) << error;
    // Two refused reads have gone into the same settings by now, and the fog end of 50 from the
    // good read must have survived both.
    EXPECT_FLOAT_EQ(s.fogEnd, kept.fogEnd);

    auto* look = world.createObject("Look")->addComponent<SceneLook>();
    // The fields are filled while the object is off, so switching it on has to bring the complete
    // look into the frame.
    look->object().setActive(false);
    look->sky = sky;
    look->fog = true;
    look->object().setActive(true);
    RenderFrame f = world.system<RenderSystem>().frame();
    EXPECT_EQ(f.sky, sky.get());
    EXPECT_TRUE(f.settings.fog);
    world.system<RenderSystem>().onSceneUnload();
    EXPECT_FALSE(world.system<RenderSystem>().settings.sky);
}

TEST_F(RenderTest, TextureFilesThatCannotBeDecodedAreLoadErrorsWithThePath) {
    nytest::TempFolder temp;
    const std::filesystem::path& dir = temp.path();
    std::filesystem::create_directories(dir / "textures");
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the library opens the file.
    std::ofstream(dir / "textures/broken.png") << "\x89PNG not really";
    AssetLibrary library(dir.string());
    std::string error;
    EXPECT_FALSE(library.load<Texture>("textures/broken.png", error));
    EXPECT_NE(error.find("textures/broken.png"), std::string::npos) << error;
    EXPECT_FALSE(library.load<Texture>("../outside.png", error));
    EXPECT_NE(error.find("assets folder"), std::string::npos) << error;
    // An unknown generated name is answered with names that do exist, which is why the error is
    // searched for another pattern.
    EXPECT_FALSE(library.load<Texture>("generated:marble", error));
    EXPECT_NE(error.find("generated:checker"), std::string::npos) << error;
}

// Two games side by side (a test's worlds, a tool checking another folder) each read their own
// folder, and what a material needs in turn comes from the material's folder.
TEST_F(RenderTest, EachWorldReadsAssetsFromItsOwnFolder) {
    nytest::TempFolder red;
    nytest::TempFolder blue;
    for (const nytest::TempFolder* f : {&red, &blue}) {
        std::filesystem::create_directories(f->path() / "materials");
        std::filesystem::create_directories(f->path() / "textures");
        std::ofstream(f->path() / "materials/sky.json")
            << (f == &red ? R"({"shader": "skyGradient", "skyTop": "#ff0000"})"
                          : R"({"shader": "skyGradient", "skyTop": "#0000ff"})");
        std::ofstream(f->path() / "materials/road.json") << R"({"mainTexture": "textures/road.png"})";
    }
    // A one-pixel PNG.
    const unsigned char png[] = {
        137, 80, 78, 71, 13, 10, 26,  10,  0,   0,   0,   13, 73, 72, 68, 82, 0,  0,  0,   1,   0,  0,   0,
        1,   8,  2,  0,  0,  0,  144, 119, 83,  222, 0,   0,  0,  12, 73, 68, 65, 84, 120, 156, 99, 248, 207,
        192, 0,  0,  3,  1,  1,  0,   201, 254, 146, 239, 0,  0,  0,  0,  73, 69, 78, 68,  174, 66, 96,  130};
    // Only the red folder gets the picture, so the same road material loads in one world and fails
    // in the other. Binary mode keeps the bytes from being changed as line ends on Windows.
    std::ofstream(red.path() / "textures/road.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png), sizeof png);
    World other;
    setAssets(world, std::make_shared<AssetLibrary>(red.path().string()));
    setAssets(other, std::make_shared<AssetLibrary>(blue.path().string()));
    auto sky = nlohmann::json::parse(R"({"sky": "materials/sky.json"})");
    RenderSettings a;
    RenderSettings b;
    std::string error;
    ASSERT_TRUE(readRenderSettings(assets(world), sky, a, error)) << error;
    ASSERT_TRUE(readRenderSettings(assets(other), sky, b, error)) << error;
    EXPECT_FLOAT_EQ(a.sky->skyTop.r, 1);
    EXPECT_FLOAT_EQ(b.sky->skyTop.b, 1);
    EXPECT_NE(a.sky, b.sky);

    ASSERT_TRUE(assets(world).load<Material>("materials/road.json", error)) << error;
    EXPECT_FALSE(assets(other).load<Material>("materials/road.json", error));
    // The error names the texture the material needs and not just the material that was asked for.
    EXPECT_NE(error.find("textures/road.png"), std::string::npos) << error;
    EXPECT_EQ(World().service<AssetLibrary>().root(), "assets");
}

TEST(TexturePatterns, EveryPatternTilesWithoutASeam) {
    for (const char* name :
         {"asphalt", "grass", "sand", "concrete", "checker", "stripes", "water", "kerb", "chevron"}) {
        SCOPED_TRACE(name);
        ImagePixels img;
        ASSERT_TRUE(generateTexture(name, img));
        // Four values per pixel are confirmed first, because lum indexes the data without a bounds
        // check.
        ASSERT_EQ(img.rgba.size(), static_cast<size_t>(img.width * img.height * 4));
        // The jump across the wrap (last column to first) is no larger than jumps inside it.
        auto lum = [&](int x, int y) {
            size_t i = static_cast<size_t>((y * img.width + x) * 4);
            return img.rgba[i] + img.rgba[i + 1] + img.rgba[i + 2];
        };
        double wrap = 0;
        double inside = 0;
        for (int y = 0; y < img.height; ++y) {
            wrap += std::abs(lum(img.width - 1, y) - lum(0, y));
            inside += std::abs(lum(img.width / 2, y) - lum(img.width / 2 - 1, y));
        }
        // The inner jump is measured between the two middle columns. The extra 3 per row keeps a
        // pattern that is flat there from failing on slight noise: with 64 rows and no inner
        // change, the wrap may still total 192.
        EXPECT_LE(wrap, inside * 1.5 + img.height * 3.0);
    }
}

}  // namespace

namespace {

TEST_F(RenderTest, TheShippedMaterialsLoad) {
    AssetLibrary shipped(NY_ASSETS);
    for (const char* path : {"materials/sky_day.json", "materials/sky_night.json", "materials/road.json",
                             "materials/water.json", "materials/water_lake.json", "materials/foam.json"}) {
        SCOPED_TRACE(path);
        std::string error;
        auto m = shipped.load<Material>(path, error);
        ASSERT_TRUE(m) << error;
        // The file name is the expectation: a path containing "sky" must load as a sky material
        // and the others must not.
        EXPECT_EQ(m->isSky(), std::string(path).find("sky") != std::string::npos);
    }
}

}  // namespace
