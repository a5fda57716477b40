/*
 * Plays input scripts through the game binary and judges the result from outside. `play` starts
 * the game on the fixture's data folder, `dumps` cuts the scene dumps out of its output, and the
 * position helpers turn two dumps into a distance driven or a drift to one side. Settings written
 * with `store` reach the next `play` through the same folder, so the order of those calls matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "run_binary.h"

namespace {

using nlohmann::json;

// A point or direction on the ground; height plays no part in these checks.
struct Flat {
    double x = 0;
    double z = 0;
};

// The level's controls played through the real binary, headless, in a data folder of their own.
class ControlsPlay : public ::testing::Test {
protected:
    static std::string script(const std::string& name) {
        return std::string(NY_FIXTURES) + "/../app/scripts/" + name;
    }

    nytest::RunResult play(const std::string& name, const std::string& scene = "Game Play",
                           bool autopilot = false) {
        std::vector<std::string> args{"--data-dir", data.str(), "--headless", "--scene",
                                      scene,        "--script", script(name)};
        if (autopilot) {
            args.push_back("--autopilot");
        }
        return nytest::runGame(args);
    }
    // Runs the game's own prefs command, which must finish before the next `play` so that the new
    // run reads the value.
    void store(const std::string& key, const std::string& value) {
        auto r = nytest::runGame({"--data-dir", data.str(), "prefs", "set", key, "string", value});
        ASSERT_EQ(r.status, 0) << r.err;
    }

    // The scenes a script's `dump` lines printed, in order.
    static std::vector<json> dumps(const std::string& out) {
        // Relies on indented JSON, where only the outermost braces stand alone at the start of a
        // line. Log lines before a dump gather in `doc` too, but the opening brace clears them. A
        // dump that does not parse is still added, as a discarded value, so the count stays true.
        std::vector<json> found;
        std::istringstream in(out);
        std::string line;
        std::string doc;
        while (std::getline(in, line)) {
            if (line == "{") {
                doc.clear();
            }
            doc += line + "\n";
            if (line == "}") {
                found.push_back(json::parse(doc, nullptr, false));
            }
        }
        return found;
    }
    // Searches depth first by full path. The result points into the given dump, so that dump must
    // outlive it; null means no such object.
    static const json* byPath(const json& objects, const std::string& path) {
        for (const json& o : objects) {
            if (o.value("path", "") == path) {
                return &o;
            }
            if (o.contains("children")) {
                if (const json* c = byPath(o["children"], path)) {
                    return c;
                }
            }
        }
        return nullptr;
    }
    // The player's vehicle: the active object at the top with a vehicle root.
    static Flat vehicleAt(const json& dump) {
        for (const json& o : dump["objects"]) {
            bool vehicle = false;
            for (const json& c : o.value("components", json::array())) {
                vehicle = vehicle || (c.is_string() && c == "VehicleRoot");
            }
            if (vehicle && o.value("active", false)) {
                return {o["position"][0].get<double>(), o["position"][2].get<double>()};
            }
        }
        ADD_FAILURE() << "no active vehicle in the dump";
        // The failure is already recorded; the zero position just lets the caller finish.
        return {};
    }
    // Metres the vehicle went to the right of the way `ahead` points, from `from` to `to`.
    static double rightOf(Flat ahead, Flat from, Flat to) {
        double length = std::hypot(ahead.x, ahead.z);
        return length > 0 ? ((to.x - from.x) * ahead.z - (to.z - from.z) * ahead.x) / length : 0;
    }
    // Start and end positions of a run's two dumps.
    static std::pair<Flat, Flat> run(const nytest::RunResult& r) {
        auto d = dumps(r.out);
        EXPECT_EQ(r.status, 0) << r.err;
        if (d.size() != 2) {
            ADD_FAILURE() << "expected two dumps, found " << d.size() << "\n" << r.err;
            return {};
        }
        return {vehicleAt(d[0]), vehicleAt(d[1])};
    }

    nytest::TempFolder data;
};

TEST_F(ControlsPlay, DraggingTheWheelTurnsTheVehicleTheWayOfTheDrag) {
    auto [start, straightEnd] = run(play("wheel_untouched.txt"));
    // The untouched run supplies the straight direction that both turning runs are measured
    // against; under 5 m it would say little.
    Flat ahead{straightEnd.x - start.x, straightEnd.z - start.z};
    ASSERT_GT(std::hypot(ahead.x, ahead.z), 5) << "the vehicle drives";
    auto [rightStart, rightEnd] = run(play("wheel_turn_right.txt"));
    auto [leftStart, leftEnd] = run(play("wheel_turn_left.txt"));
    // Both runs must begin alike, or the sideways difference could not be put down to the drag.
    EXPECT_NEAR(rightStart.x, start.x, 1e-6) << "the same run until the drag";
    EXPECT_GT(rightOf(ahead, rightStart, rightEnd), 1.0);
    EXPECT_LT(rightOf(ahead, leftStart, leftEnd), -1.0);
}

TEST_F(ControlsPlay, TheTiltSetSteersByTheCalibratedStandInTilt) {
    store("Controls", "Buttons");
    // The same script is played under both control schemes, and this run gives the direction the
    // tilted one is compared with.
    auto [start, straightEnd] = run(play("tilt_calibrated.txt"));
    Flat ahead{straightEnd.x - start.x, straightEnd.z - start.z};
    ASSERT_GT(std::hypot(ahead.x, ahead.z), 5);
    EXPECT_NEAR(rightOf(ahead, start, straightEnd), 0, 0.05)
        << "without the tilt scheme the tilt does nothing";

    store("Controls", "Tilt");
    auto r = play("tilt_calibrated.txt");
    // Taken apart by hand and not with `run`, because the HUD objects of the first dump are needed
    // as well as the vehicle.
    auto d = dumps(r.out);
    ASSERT_EQ(d.size(), 2u) << r.err;
    const json* set = byPath(d[0]["objects"], "HUD/Drive Controls/Tilt Set");
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE((*set)["active"].get<bool>());
    EXPECT_FALSE((*byPath(d[0]["objects"], "HUD/Drive Controls/Wheel Set"))["active"].get<bool>());
    EXPECT_GT(rightOf(ahead, vehicleAt(d[0]), vehicleAt(d[1])), 3.0);
}

TEST_F(ControlsPlay, EscapeAndPPauseAndResume) {
    // No dumps are compared here, so whatever goes wrong in the script has to show in the exit
    // status.
    auto r = play("pause_keys.txt");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(ControlsPlay, RPutsTheVehicleBackOnTheLastResetPoint) {
    // The autopilot drives, so the vehicle has moved along the level before the reset key is
    // pressed.
    auto r = play("reset_key.txt", "Game Play", true);
    auto d = dumps(r.out);
    ASSERT_EQ(d.size(), 2u) << r.err;
    Flat before = vehicleAt(d[0]);
    Flat after = vehicleAt(d[1]);
    std::vector<Flat> points;
    // Collects points numbered from 1 and stops at the first number that is absent, so the level's
    // numbering must have no gaps.
    for (int n = 1; const json* p = byPath(d[1]["objects"], "Level 1/Reset Point " + std::to_string(n));
         ++n) {
        points.push_back({(*p)["position"][0].get<double>(), (*p)["position"][2].get<double>()});
    }
    ASSERT_GE(points.size(), 2u);
    // Within a centimetre counts as the same place.
    auto on = [](Flat a, Flat b) { return std::hypot(a.x - b.x, a.z - b.z) < 0.01; };
    EXPECT_FALSE(on(after, points[0])) << "a later reset point than the level's first";
    bool onOne = false;
    for (Flat p : points) {
        onOne = onOne || on(after, p);
    }
    EXPECT_TRUE(onOne) << "on a reset point: " << after.x << ", " << after.z;
    EXPECT_GT(std::hypot(before.x - after.x, before.z - after.z), 5) << "it was elsewhere before";
}

TEST_F(ControlsPlay, ButtonsChosenInTheMenusSettingsGiveTheLevelTheButtonsSet) {
    // Starts in the menu scene, not in the level, so the setting is made the way a player would
    // make it.
    auto r = play("menu_settings_buttons.txt", "Selection");
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
