#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "gameplay/ghost_file.h"
#include "gameplay/ghost_run.h"
#include "gameplay_fixture.h"
#include "platform/store/data_folder.h"
#include "progress/keys.h"
#include "support/temp_folder.h"

using namespace platform;
using gameplay::GhostRecord;
using gameplay::GhostRun;

namespace fs = std::filesystem;

namespace {

GhostRecord sampleRun() {
    GhostRecord r;
    r.level = 3;
    r.vehicle = 2;
    r.course = 0x1234567890abcdefull;
    r.stride = 3;
    r.finishStep = 9;
    r.checkpointSteps = {4, 8};
    for (int i = 0; i < 4; ++i) {
        r.poses.push_back({{static_cast<float>(i) * 1.5f, 1.25f, -0.1f * static_cast<float>(i)},
                           Quat::euler(0, 10.0f * static_cast<float>(i), 0)});
    }
    return r;
}

TEST(GhostFile, ARunReadsBackAsItWasWritten) {
    const GhostRecord run = sampleRun();
    const std::string bytes = gameplay::encodeGhost(run);
    // Magic and version, level and vehicle, course, stride, step and finish, the checkpoints, the
    // poses, the checksum.
    EXPECT_EQ(bytes.size(), 8 + 8 + 8 + 12 + (4 + 2 * 4) + (4 + 4 * 28) + 8u);
    std::string why;
    auto back = gameplay::decodeGhost(bytes, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->level, 3);
    EXPECT_EQ(back->vehicle, 2);
    EXPECT_EQ(back->course, run.course);
    EXPECT_EQ(back->finishStep, 9);
    EXPECT_EQ(back->checkpointSteps, run.checkpointSteps);
    EXPECT_EQ(back->poses, run.poses);
}

TEST(GhostFile, DamagedBytesAreRefusedWithTheReason) {
    const std::string good = gameplay::encodeGhost(sampleRun());
    std::string flipped = good;
    flipped[40] = static_cast<char>(flipped[40] ^ 0x10);
    std::string otherVersion = good.substr(0, good.size() - 8);
    otherVersion[4] = 2;
    gameplay::Fingerprint sum;
    sum.addBytes(otherVersion);
    for (int i = 0; i < 8; ++i) {
        otherVersion.push_back(static_cast<char>((sum.value() >> (8 * i)) & 0xff));
    }
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "not a ghost file"},
        {"another format", "PK\x03\x04 and more bytes than that", "not a ghost file"},
        {"cut short", good.substr(0, good.size() - 1), "checksum"},
        {"one bit changed", flipped, "checksum"},
        {"another version", otherVersion, "version 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(gameplay::decodeGhost(c.bytes, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(GhostFile, PosesBetweenTheRecordedOnesAreInterpolated) {
    const GhostRecord run = sampleRun();
    EXPECT_EQ(run.poseAt(0), run.poses[0]);
    EXPECT_EQ(run.poseAt(6), run.poses[2]);
    EXPECT_FLOAT_EQ(run.poseAt(4).position.x, 2.0f);  // a third of the way from 1.5 to 3
    EXPECT_EQ(run.poseAt(100), run.poses[3]) << "after the end it stays at the last";
    EXPECT_EQ(run.poseAt(-5), run.poses[0]);
}

// A level of the gameplay scene played in time attack, with the ghost's component and its split
// label; the car is moved by the test along x, a little further each fixed step.
class TimeAttack : public nytest::GameplayScene {
protected:
    void SetUp() override {
        GameplayScene::SetUp();
        setPersistentDataPath(data.path().string());
    }
    void TearDown() override { setPersistentDataPath(""); }

    // Plays level 1 to its win (the four checkpoints at steps `at`), `pace` metres a step.
    void play(float pace, std::array<int, 4> at, float wallSize = 4) {
        prefs(world).setInt(progress::kSelectedModeIndex, progress::kTimeAttackMode);
        load([&](gameplay::GameManager& g) {
            Object* wall = world.createObject("Wall", g.Levels[0].get());
            wall->addComponent<BoxCollider>()->size = {wallSize, 1, 1};
            Object* o = world.createObject("Ghost");
            ghost = o->addComponent<GhostRun>();
            ghost->splitPanel = world.createObject("Split Panel", hud);
            ghost->splitText = world.createObject("Split", ghost->splitPanel.get())->addComponent<Label>();
        });
        splits.clear();
        ghostAtCheckpoints.clear();
        carAtCheckpoints.clear();
        Object* level = &gm->levelManager->object();
        for (int s = 0; s <= at[3] + 1 && !gm->UpdatePause; ++s) {
            // Where the physics of `s` steps put the car; the frame of step s draws it after one more.
            gm->vehicle->setPosition({5 + pace * static_cast<float>(s), 1, 7});
            for (int k = 0; k < 4; ++k) {
                if (s == at[k]) {
                    drive(level->find("CheckPoint" + std::to_string(k)));
                }
            }
            step();
            if (ghost->recording().checkpointSteps.size() > splits.size() &&
                ghost->splitPanel->activeInHierarchy()) {
                splits.push_back(ghost->splitText->text);
                ghostAtCheckpoints.push_back(ghost->ghost()->position());
                carAtCheckpoints.push_back({5 + pace * static_cast<float>(s + 1), 1, 7});
            }
        }
        step(2);
    }
    std::string ghostFile() const { return (data.path() / "ghost_level_01.dat").string(); }

    nytest::TempFolder data;
    GhostRun* ghost = nullptr;
    std::vector<std::string> splits;
    std::vector<Vec3> ghostAtCheckpoints;
    std::vector<Vec3> carAtCheckpoints;
};

// The first win is recorded. Driven again the same way, the ghost is exactly where the car is at
// each checkpoint; driven otherwise, the HUD shows the split there. A faster win replaces the ghost
// and the best, a slower one keeps them.
TEST_F(TimeAttack, TheBestRunIsRecordedAndRacedAsAGhost) {
    play(0.5f, {30, 60, 90, 120});
    ASSERT_TRUE(ghost->active());
    EXPECT_EQ(ghost->ghost(), nullptr) << "no ghost before a first win";
    ASSERT_TRUE(fs::is_regular_file(ghostFile()));
    EXPECT_EQ(prefs(world).getInt("TimeAttackBest1", -1), 202) << "121 steps of 1/60 s, in hundredths";
    EXPECT_EQ(prefs(world).getInt(progress::kBestScoreTimeAttack, -1), 117) << "whole seconds left of 120";

    play(0.5f, {30, 60, 90, 120});
    ASSERT_TRUE(ghost->ghost());
    EXPECT_EQ(splits, (std::vector<std::string>{"0.00", "0.00", "0.00"}))
        << "the fourth checkpoint wins the level and the HUD goes";
    EXPECT_EQ(ghostAtCheckpoints, carAtCheckpoints);

    play(0.4f, {40, 60, 80, 130});
    EXPECT_EQ(splits, (std::vector<std::string>{"+0.17", "0.00", "-0.17"}));
    EXPECT_EQ(prefs(world).getInt("TimeAttackBest1", -1), 202) << "a slower win keeps the best";

    play(0.6f, {20, 50, 80, 110});
    EXPECT_EQ(splits.front(), "-0.17");
    EXPECT_EQ(prefs(world).getInt("TimeAttackBest1", -1), 185);
    EXPECT_EQ(prefs(world).getInt(progress::kBestScoreTimeAttack, -1), 118);
    std::string why;
    std::ifstream in(ghostFile(), std::ios::binary);
    auto kept = gameplay::decodeGhost(std::string(std::istreambuf_iterator<char>(in), {}), why);
    ASSERT_TRUE(kept) << why;
    EXPECT_EQ(kept->finishStep, 111);
    EXPECT_EQ(kept->checkpointSteps, (std::vector<int32_t>{20, 50, 80, 110}));
}

// A ghost file that is damaged, or was driven on another version of the level, is set aside with a
// log line and the level is raced without a ghost; the next win writes a good one.
TEST_F(TimeAttack, ADamagedOrStaleGhostIsSetAsideAndNeverRaced) {
    struct Case {
        const char* name;
        bool damage;
        float wallSize;
        const char* logged;
    } cases[] = {{"damaged", true, 4, "checksum"},
                 {"another version of the level", false, 6, "another version"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play(0.5f, {30, 60, 90, 120});
        if (c.damage) {
            std::fstream f(ghostFile(), std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(50);
            f.put('\x7f');
        }
        log::clearHistory();
        play(0.5f, {30, 60, 90, 120}, c.wallSize);
        EXPECT_EQ(ghost->ghost(), nullptr);
        EXPECT_TRUE(splits.empty());
        EXPECT_TRUE(log::contains("ghost_level_01.dat is set aside as ghost_level_01.dat.damaged-"));
        EXPECT_TRUE(log::contains(c.logged));
        int aside = 0;
        for (const auto& e : fs::directory_iterator(data.path())) {
            aside += e.path().filename().string().starts_with("ghost_level_01.dat.damaged-") ? 1 : 0;
        }
        EXPECT_GE(aside, 1);
        EXPECT_TRUE(fs::is_regular_file(ghostFile())) << "the win wrote a new ghost";
        fs::remove(ghostFile());
    }
}

// Outside time attack nothing is recorded or kept.
TEST_F(TimeAttack, OtherModesRecordNothing) {
    load([&](gameplay::GameManager&) { ghost = world.createObject("Ghost")->addComponent<GhostRun>(); });
    step();
    EXPECT_FALSE(ghost->active());
    gm->levelComplete = true;
    step(3);
    EXPECT_FALSE(fs::exists(ghostFile()));
}

}  // namespace
