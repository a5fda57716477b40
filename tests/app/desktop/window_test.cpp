// The real binary in a window under a virtual X display: the frame a player sees.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/render/image.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string output;
};

Outcome run(const std::string& command) {
    Outcome r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        return r;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        r.output.append(buffer, n);
    }
    int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

bool haveXvfb() {
    return run("command -v xvfb-run").status == 0;
}

// scripts/bench-render on this build and the game's real assets, "Game Play", with `options`.
// NY_TEST_GLES=1 runs every window of these tests on OpenGL ES 3.0 (the GLES lane of the tests).
std::string glesOption() {
    const char* lane = std::getenv("NY_TEST_GLES");
    return lane && std::string(lane) == "1" ? " --gles" : "";
}

Outcome benchRender(const std::string& options) {
    fs::path build = fs::path(NY_BINARY).parent_path().parent_path().parent_path();
    fs::path script = fs::path(NY_ASSETS).parent_path() / "scripts" / "bench-render";
    return run(quoted(script.string()) + " " + quoted(build.string()) + " " + quoted(NY_ASSETS) +
               " 'Game Play' " + options + glesOption());
}

bool readPicture(const fs::path& file, platform::ImagePixels& image, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return platform::decodePng(bytes, image, error);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("nitroyard-window-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string game(const std::string& args) const {
        return quoted(NY_BINARY) + " --data-dir " + quoted((dir / "data").string()) + " --assets " +
               quoted(std::string(NY_FIXTURES) + "/desktop") + " " + args + glesOption();
    }

    // A frame of one of the fixture's scenes at 640x360, a tenth of a second in.
    void shoot(const std::string& scene, platform::ImagePixels& image) const {
        fs::path shot = dir / "shot.png";
        Outcome r = run("xvfb-run -a -s '-screen 0 640x360x24' " +
                        game("--scene " + quoted(scene) + " --windowed 640x360 --screenshot " +
                             quoted(shot.string()) + " --at 0.1"));
        ASSERT_EQ(r.status, 0) << r.output;
        std::string error;
        ASSERT_TRUE(readPicture(shot, image, error)) << error;
        ASSERT_EQ(image.width, 640);
        ASSERT_EQ(image.height, 360);
    }

    fs::path dir;
};

const uint8_t* pixelAt(const platform::ImagePixels& image, int x, int y) {
    return &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) *
                       4];
}

// Pixels of white text in a rectangle of the picture.
size_t whitePixelsIn(const platform::ImagePixels& image, int x0, int y0, int x1, int y1) {
    size_t white = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = pixelAt(image, x, y);
            white += p[0] > 235 && p[1] > 235 && p[2] > 235;
        }
    }
    return white;
}

// Distinct colours in a rectangle of the picture.
size_t coloursIn(const platform::ImagePixels& image, int x0, int y0, int x1, int y1) {
    std::set<uint32_t> seen;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = pixelAt(image, x, y);
            seen.insert(static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]);
        }
    }
    return seen.size();
}

TEST_F(WindowTest, ScreenshotOfTheGameplaySceneIsTheRealFrame) {
    if (!haveXvfb()) {
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb): the window cannot be tested here";
    }
    fs::path shot = dir / "frame.png";
    Outcome r = run("xvfb-run -a -s '-screen 0 1280x720x24' " +
                    game("--scene 'Game Play' --windowed 1280x720 --script " +
                         quoted(std::string(NY_FIXTURES) + "/desktop/drive.txt") + " --screenshot " +
                         quoted(shot.string()) + " --at 1.0"));
    ASSERT_EQ(r.status, 0) << r.output;
    platform::ImagePixels image;
    std::string error;
    ASSERT_TRUE(readPicture(shot, image, error)) << error;
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    // A lit, textured, fogged scene has thousands of colours; a cleared or broken frame a handful.
    EXPECT_GT(coloursIn(image, 0, 0, 1280, 720), 5000u);
    // The HUD's top bar holds the timer in white text over the dimmed sky.
    EXPECT_GT(coloursIn(image, 540, 10, 740, 70), 40u);
    EXPECT_GT(whitePixelsIn(image, 540, 10, 740, 70), 300u) << "the timer label is missing";
}

// The shipped fonts damaged (one cut short, the other with random bytes in its tables): the window
// names each in the log, draws its text with the system's copy of the font, and does not crash.
TEST_F(WindowTest, DamagedFontsAreNamedAndTheTextDrawnWithAnotherCopy) {
    if (!haveXvfb()) {
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb): the window cannot be tested here";
    }
    fs::path assets = dir / "assets";
    fs::copy(std::string(NY_FIXTURES) + "/desktop", assets, fs::copy_options::recursive);
    fs::create_directories(assets / "fonts");
    auto shipped = [](const char* name) {
        std::ifstream in(std::string(NY_ASSETS) + "/fonts/" + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    std::string regular = shipped("DejaVuSans.ttf").substr(0, 100000);
    std::string bold = shipped("DejaVuSans-Bold.ttf");
    for (std::size_t i = 12; i < 300; i += 7) {
        bold[i] = static_cast<char>(0xA5 ^ i);
    }
    std::ofstream(assets / "fonts" / "DejaVuSans.ttf", std::ios::binary) << regular;
    std::ofstream(assets / "fonts" / "DejaVuSans-Bold.ttf", std::ios::binary) << bold;

    fs::path shot = dir / "frame.png";
    Outcome r =
        run("xvfb-run -a -s '-screen 0 1280x720x24' " + quoted(NY_BINARY) + " --data-dir " +
            quoted((dir / "data").string()) + " --assets " + quoted(assets.string()) +
            " --scene 'Game Play' --windowed 1280x720 --screenshot " + quoted(shot.string()) + " --at 0.5");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("the font " + (assets / "fonts" / "DejaVuSans.ttf").string() + " cannot be used"),
              std::string::npos)
        << r.output;
    platform::ImagePixels image;
    std::string error;
    ASSERT_TRUE(readPicture(shot, image, error)) << error;
    EXPECT_GT(whitePixelsIn(image, 540, 10, 740, 70), 300u) << "the timer label is missing";
}

// The crate's texture reaches the GPU first, which lets go of its pixels; the sky's cube map made
// from the same picture afterwards must still show it.
TEST_F(WindowTest, ASkyCubeOfATextureAlreadyOnTheGpuShowsThatPicture) {
    if (!haveXvfb()) {
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb): the window cannot be tested here";
    }
    platform::ImagePixels image;
    ASSERT_NO_FATAL_FAILURE(shoot("Sky Cube", image));
    size_t yellow = 0;
    size_t dark = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 640; ++x) {
            const uint8_t* p = pixelAt(image, x, y);
            yellow += p[0] > 200 && p[1] > 140 && p[2] < 90;
            dark += p[0] < 60 && p[1] < 60 && p[2] < 60;
        }
    }
    EXPECT_GT(yellow, 2000u) << "the sky shows no yellow band of the stripes";
    EXPECT_GT(dark, 2000u) << "the sky shows no dark band of the stripes";
}

TEST_F(WindowTest, ScreenshotTimeRunsOnWhileTheGameIsPaused) {
    if (!haveXvfb()) {
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb): the window cannot be tested here";
    }
    fs::path script = dir / "pause.txt";
    std::ofstream(script) << "wait 3 frames\ncall GameManager.Pause\n";
    fs::path shot = dir / "paused.png";
    Outcome r =
        run("timeout 120 xvfb-run -a -s '-screen 0 640x360x24' " + quoted(NY_BINARY) + " --data-dir " +
            quoted((dir / "data").string()) + " --scene 'Game Play' --windowed 640x360 --script " +
            quoted(script.string()) + " --screenshot " + quoted(shot.string()) + " --at 0.3");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::is_regular_file(shot)) << r.output;
}

TEST_F(WindowTest, WithoutADisplayTheGameSaysSoAndSuggestsHeadless) {
    Outcome r = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + game("--scene 'Game Play'"));
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

// The view is not shaded where opaque UI will cover it; what shows must not change for it. The
// fixture's red wall fills the view; the opaque panel's edges fall inside pixels (x 100.6 to 300.4,
// y 40.7 to 120.3 from the top), so it fills the pixels 101 to 299 by 41 to 119 and the wall shows
// in the pixels its edges cut. A see-through and a turned panel stand beside it.
TEST_F(WindowTest, OpaqueUiHidesTheViewOnlyWhereItCoversIt) {
    if (!haveXvfb()) {
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb): the window cannot be tested here";
    }
    // Drawn straight into the window (Low to High here) and off-screen with smoothed edges (Very High).
    for (int quality = 0; quality < 4; ++quality) {
        SCOPED_TRACE("quality level " + std::to_string(quality));
        ASSERT_EQ(run(game("prefs set EngineQualityLevel int " + std::to_string(quality))).status, 0);
        platform::ImagePixels image;
        ASSERT_NO_FATAL_FAILURE(shoot("Covered View", image));
        auto wall = [&](int x, int y) {
            const uint8_t* p = pixelAt(image, x, y);
            return p[0] > 180 && p[1] < 60 && p[2] < 60;
        };
        auto panel = [&](int x, int y) {
            const uint8_t* p = pixelAt(image, x, y);
            return p[0] < 60 && p[2] > 180;
        };
        for (int x = 100; x <= 300; ++x) {
            EXPECT_TRUE(wall(x, 40) && wall(x, 120)) << "column " << x;
            EXPECT_TRUE(x == 100 || x == 300 || (panel(x, 41) && panel(x, 119))) << "column " << x;
        }
        for (int y = 40; y <= 120; ++y) {
            EXPECT_TRUE(wall(100, y) && wall(300, y)) << "row " << y;
        }
        // The window's rows run upwards in GL: the same place counted from the bottom shows the wall.
        for (int y = 240; y < 320; y += 4) {
            for (int x = 100; x < 300; x += 4) {
                ASSERT_TRUE(wall(x, y)) << x << "," << y;
            }
        }
        // The wall shows through the see-through panel, and beside the turned one's corners.
        const uint8_t* glass = pixelAt(image, 320, 180);
        EXPECT_GT(glass[0], 70);
        EXPECT_GT(glass[2], 70);
        for (auto [x, y] : {std::pair{400, 200}, {560, 200}, {400, 340}, {560, 340}}) {
            EXPECT_TRUE(wall(x, y)) << x << "," << y;
        }
    }
}
}  // namespace

// scripts/bench-render as the README gives it: a career level, driven, at one quality level.
TEST_F(WindowTest, TheFrameBenchmarkPlaysTheLevelItIsGiven) {
    if (!haveXvfb()) {
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb): the window cannot be tested here";
    }
    Outcome r = benchRender("--level 1 --play 3 --autopilot --frames 5");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("playing level 3, driven by the autopilot"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("1 Medium"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("0 Low"), std::string::npos) << "only the quality level asked for is timed";
    EXPECT_NE(r.output.find("floor again"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("floors"), std::string::npos) << "the level's frame as a multiple of the floor";
    EXPECT_EQ(r.output.find(" 0 meshes drawn"), std::string::npos) << r.output;
}

// The renderer builds most of its shader variants when a frame first needs them: every quality
// level, shadows and all, draws the real assets without a shader the driver refuses.
TEST_F(WindowTest, EveryQualityLevelBuildsTheShadersItDrawsWith) {
    if (!haveXvfb()) {
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb): the window cannot be tested here";
    }
    Outcome r = benchRender("--play 3 --frames 3");
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* level : {"0 Low", "1 Medium", "2 High", "3 Very High"}) {
        EXPECT_NE(r.output.find(level), std::string::npos) << level << "\n" << r.output;
    }
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(" 0 meshes drawn"), std::string::npos) << r.output;
}

// The same frame drawn on OpenGL ES 3.0 and on desktop OpenGL 3.3: fixture scenes and career levels
// 1 and 20 driven, at each API, agree to 50 dB of peak signal to noise.
TEST_F(WindowTest, OpenGlEsDrawsThePictureDesktopOpenGlDraws) {
    if (!haveXvfb()) {
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb): the window cannot be tested here";
    }
    struct Shot {
        const char* name;
        std::string args;
        int level;  // the career level to store first, or 0
    };
    const std::string assets = " --assets " + quoted(NY_ASSETS);
    const std::string fixtures = " --assets " + quoted(std::string(NY_FIXTURES) + "/desktop");
    const std::vector<Shot> shots = {
        {"fixture scene", fixtures + " --scene 'Game Play' --at 0.5", 0},
        {"fixture covered view", fixtures + " --scene 'Covered View' --at 0.2", 0},
        {"fixture sky cube", fixtures + " --scene 'Sky Cube' --at 0.2", 0},
        {"level 1", assets + " --scene 'Game Play' --autopilot --at 6", 1},
        {"level 20", assets + " --scene 'Game Play' --autopilot --at 6", 20},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        platform::ImagePixels pictures[2];
        for (int es = 0; es < 2; ++es) {
            fs::remove_all(dir / "data");
            fs::create_directories(dir / "data");
            const std::string data = " --data-dir " + quoted((dir / "data").string());
            if (s.level > 0) {
                ASSERT_EQ(
                    run(quoted(NY_BINARY) + data + " prefs set Level int " + std::to_string(s.level)).status,
                    0);
            }
            fs::path shot = dir / (es ? "es.png" : "gl.png");
            Outcome r =
                run("xvfb-run -a -s '-screen 0 640x360x24' " + quoted(NY_BINARY) + data + " " + s.args +
                    " --windowed 640x360 --screenshot " + quoted(shot.string()) + (es ? " --gles" : ""));
            ASSERT_EQ(r.status, 0) << r.output;
            EXPECT_NE(r.output.find(es ? "OpenGL ES" : "Core Profile"), std::string::npos) << r.output;
            std::string error;
            ASSERT_TRUE(readPicture(shot, pictures[es], error)) << error;
        }
        ASSERT_EQ(pictures[0].rgba.size(), pictures[1].rgba.size());
        double squares = 0;
        for (size_t i = 0; i < pictures[0].rgba.size(); ++i) {
            if (i % 4 != 3) {
                const double d = double(pictures[0].rgba[i]) - double(pictures[1].rgba[i]);
                squares += d * d;
            }
        }
        const double mse = squares / double(pictures[0].rgba.size() / 4 * 3);
        const double psnr = mse == 0 ? 1e9 : 10 * std::log10(255.0 * 255.0 / mse);
        EXPECT_GE(psnr, 50) << "peak signal to noise in dB";
        EXPECT_GT(coloursIn(pictures[1], 0, 0, 640, 360), 2u) << "a frame, not a clear colour";
    }
}
